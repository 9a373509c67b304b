// Exits with 0 when the compiler keeps two float roundings whose results are stored as a pair of doubles.
// GCC 12.2 (Debian 12.2.0-14) drops both at -O2 and at -O3: its vectoriser of straight-line code packs the
// pair into one vector, and the value numbering after it folds (double)(float)x to x. Nothing here is
// undefined; clang and GCC with -fno-tree-slp-vectorize keep the roundings. cmake/KasoBuild.cmake runs it.

__attribute__((noinline)) double Value(double v)
{
    return v;
}

__attribute__((noinline)) void StoreRounded(double* out)
{
    const double a = static_cast<float>(Value(0.1));
    const double b = static_cast<float>(Value(0.2));
    out[0] = a;
    out[1] = b;
}

int main()
{
    double out[2];
    StoreRounded(out);
    return out[0] == static_cast<float>(0.1) && out[1] == static_cast<float>(0.2) ? 0 : 1;
}
