#include "organiser/store/Organiser.h"
