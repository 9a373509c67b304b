#include "core/textio/KaStreamFormat.h"

#include <iomanip>

namespace {

std::ostream& Left(std::ostream& os, int width)
{
    return os << std::setw(width) << std::left;
}

std::ostream& Right(std::ostream& os, int width)
{
    return os << ' ' << std::setw(width) << std::right;
}

} // namespace

std::ostream& left(std::ostream& os)
{
    return os << std::left;
}

std::ostream& right(std::ostream& os)
{
    return os << std::right;
}

std::ostream& p4(std::ostream& os)
{
    return os << std::setprecision(4);
}

std::ostream& p6(std::ostream& os)
{
    return os << std::setprecision(6);
}

std::ostream& p8(std::ostream& os)
{
    return os << std::setprecision(8);
}

std::ostream& p10(std::ostream& os)
{
    return os << std::setprecision(10);
}

std::ostream& p16(std::ostream& os)
{
    return os << std::setprecision(16);
}

std::ostream& s2(std::ostream& os)
{
    return Left(os, 2);
}

std::ostream& s4(std::ostream& os)
{
    return Left(os, 4);
}

std::ostream& s8(std::ostream& os)
{
    return Left(os, 8);
}

std::ostream& s10(std::ostream& os)
{
    return Left(os, 10);
}

std::ostream& s12(std::ostream& os)
{
    return Left(os, 12);
}

std::ostream& s14(std::ostream& os)
{
    return Left(os, 14);
}

std::ostream& s16(std::ostream& os)
{
    return Left(os, 16);
}

std::ostream& s20(std::ostream& os)
{
    return Left(os, 20);
}

std::ostream& s30(std::ostream& os)
{
    return Left(os, 30);
}

std::ostream& s34(std::ostream& os)
{
    return Left(os, 34);
}

std::ostream& w4(std::ostream& os)
{
    return Right(os, 4);
}

std::ostream& w5(std::ostream& os)
{
    return Right(os, 5);
}

std::ostream& w6(std::ostream& os)
{
    return Right(os, 8);
}

std::ostream& w8(std::ostream& os)
{
    return Right(os, 10);
}

std::ostream& w10(std::ostream& os)
{
    return Right(os, 12);
}

std::ostream& w12(std::ostream& os)
{
    return Right(os, 16);
}

std::ostream& w14(std::ostream& os)
{
    return Right(os, 18);
}

std::ostream& w16(std::ostream& os)
{
    return Right(os, 21);
}

std::ostream& w19(std::ostream& os)
{
    return Right(os, 24);
}
