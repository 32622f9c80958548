#pragma once

namespace ov {

// Called, when set, on the thread that is about to derive a key from a
// password: the derivation takes seconds at the highest cost a file may ask
// for, and the interface runs it elsewhere (tests check where).
using KeyDerivationObserver = void (*)();
void SetKeyDerivationObserver(KeyDerivationObserver observer);

} // namespace ov
