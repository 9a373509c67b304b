#pragma once
// Predicates over objects, combined with NOT, AND and OR; a combinator owns its operands.

#include "core/KasoExport.h"

#include <memory>

class KaObject;

class KASO_API KaFilter {
public:
    KaFilter() = default;
    KaFilter(const KaFilter&) = delete;
    KaFilter& operator=(const KaFilter&) = delete;
    virtual ~KaFilter();

    // Non-zero when object passes.
    virtual unsigned int Test(const KaObject* object) const = 0;
};

class KASO_API KaTrueFilter : public KaFilter {
public:
    unsigned int Test(const KaObject* object) const override;
};

class KASO_API KaFalseFilter : public KaFilter {
public:
    unsigned int Test(const KaObject* object) const override;
};

// Passes the function's result on unchanged.
class KASO_API KaTestFilter : public KaFilter {
public:
    using Function = unsigned int (*)(const KaObject*);

    explicit KaTestFilter(Function function);
    unsigned int Test(const KaObject* object) const override;

private:
    Function m_function;
};

class KASO_API KaNotFilter : public KaFilter {
public:
    explicit KaNotFilter(const KaFilter* operand);
    ~KaNotFilter() override;
    unsigned int Test(const KaObject* object) const override;

private:
    std::unique_ptr<const KaFilter> m_operand;
};

// Tests as an OR filter.
class KASO_API KaBinaryFilter : public KaFilter {
public:
    KaBinaryFilter(const KaFilter* left, const KaFilter* right);
    ~KaBinaryFilter() override;
    unsigned int Test(const KaObject* object) const override;

protected:
    std::unique_ptr<const KaFilter> m_left;
    std::unique_ptr<const KaFilter> m_right;
};

// The right operand is tested only when the left one fails.
class KASO_API KaOrFilter : public KaBinaryFilter {
public:
    KaOrFilter(const KaFilter* left, const KaFilter* right);
    unsigned int Test(const KaObject* object) const override;
};

// The right operand is tested only when the left one passes.
class KASO_API KaAndFilter : public KaBinaryFilter {
public:
    KaAndFilter(const KaFilter* left, const KaFilter* right);
    unsigned int Test(const KaObject* object) const override;
};
