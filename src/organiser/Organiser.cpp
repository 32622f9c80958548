#include "organiser/Organiser.h"
