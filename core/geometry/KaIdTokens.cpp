#include "core/geometry/KaIdTokens.h"

#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

void KaReadIdTokens(KaReaderObject* reader, const std::function<void(unsigned int)>& take)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    while (parser.GetToken().GetType() != KaTokBlockClose) {
        take(static_cast<unsigned int>(parser.GetTokenInt()));
        tokens.Next();
    }
}
