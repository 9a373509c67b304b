#include "core/textio/KaWriter.h"

namespace {

thread_local int tLevel = 0;

void Deeper()
{
    ++tLevel;
}

void Up()
{
    if (tLevel > 0)
        --tLevel;
}

} // namespace

std::ostream& Kaendl(std::ostream& os)
{
    os << '\n';
    os.flush();
    for (int i = 0; i < tLevel; ++i)
        os << "    ";
    return os;
}

std::ostream& KaBeginBlock(std::ostream& os)
{
    Deeper();
    return os << '{';
}

std::ostream& KaBeginBlockNL(std::ostream& os)
{
    os << '{';
    Deeper();
    return Kaendl(os);
}

std::ostream& KaEndBlock(std::ostream& os)
{
    Up();
    return os << '}';
}

std::ostream& KaEndBlockNL(std::ostream& os)
{
    Up();
    return Kaendl(os) << '}';
}

std::ostream& KaTabPlus(std::ostream& os)
{
    Deeper();
    return os;
}

std::ostream& KaTabMinus(std::ostream& os)
{
    Up();
    return os;
}

std::ostream& KaComment(std::ostream& os)
{
    return os << "; ";
}

void KaWriterReset()
{
    tLevel = 0;
}
