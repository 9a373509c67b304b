#pragma once
// Integer tokens of the block text form of the id tables.

#include <functional>

class KaReaderObject;

// Hands every integer token, as an unsigned id, to take, up to the closing brace of the block, which is
// then the current token. Any other token throws the parser status.
void KaReadIdTokens(KaReaderObject* reader, const std::function<void(unsigned int)>& take);
