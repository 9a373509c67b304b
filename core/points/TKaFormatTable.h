#pragma once
// Column table: which columns a text line holds, in which order, with one unit pair per column for
// display conversion.

#include "core/geometry/KaUnit.h"
#include "core/objects/TKaArray.h"

// Units of one column: values are held in source and displayed in target.
struct KaUnitPair {
    eKaUnit source = KaUnitUnknown;
    eKaUnit target = KaUnitUnknown;
};

template <class E>
class TKaFormatTable {
public:
    TKaFormatTable() = default;
    // Codes up to the terminating 0, as SetTable.
    TKaFormatTable(const E* codes) { SetTable(codes); }
    // Copies the codes only: the copy has no unit pairs.
    TKaFormatTable(const TKaFormatTable& other) { SetTable(other); }
    virtual ~TKaFormatTable() = default;

    TKaFormatTable& operator=(const TKaFormatTable& other)
    {
        SetTable(other);
        return *this;
    }
    TKaFormatTable& operator=(const E* codes)
    {
        SetTable(codes);
        return *this;
    }

    // Clears codes and unit pairs, then appends each code up to the terminating 0 with the pair {0, 0}; a
    // null array leaves the table empty.
    void SetTable(const E* codes)
    {
        DelTable();
        for (const E* code = codes; code && *code != 0; ++code) {
            m_codes.Add(*code);
            m_units.Add(KaUnitPair{});
        }
    }
    // Takes the other table's codes; the unit pairs stay as they are.
    void SetTable(const TKaFormatTable& other)
    {
        if (&other != this)
            m_codes = other.m_codes;
    }
    void DelTable()
    {
        m_codes.Clear();
        m_units.Clear();
    }

    // The code of the column, 0 outside the table.
    E operator[](int index) const { return index >= 0 && index < m_codes.Size() ? m_codes[index] : E{}; }
    int Size() const { return m_codes.Size(); }
    // The index of the first column with code, -1 when none has it.
    int HasEntry(E code) const
    {
        for (int i = 0; i < m_codes.Size(); ++i) {
            if (m_codes[i] == code)
                return i;
        }
        return -1;
    }

    // Appends a unit pair; pairs belong to the columns by position.
    void AddUnitEntry(eKaUnit from, eKaUnit to) { m_units.Add(KaUnitPair{from, to}); }
    // Sets the target unit of the column (nothing outside the table). Columns up to it that have no pair
    // get {0, 0} first.
    void SetUnit(int index, eKaUnit to)
    {
        if (KaUnitPair* pair = MakePair(index))
            pair->target = to;
    }
    // Sets both units of the column with code, as SetUnit; its index, -1 when no column has it.
    int SetUnit(E code, eKaUnit from, eKaUnit to)
    {
        const int index = HasEntry(code);
        if (KaUnitPair* pair = MakePair(index))
            *pair = KaUnitPair{from, to};
        return index;
    }
    // The target unit of the column, 0 when it or its pair does not exist.
    eKaUnit GetUnit(int index) const
    {
        const KaUnitPair* pair = Pair(index);
        return pair ? pair->target : KaUnitUnknown;
    }
    eKaUnit GetUnit(E code) const { return GetUnit(HasEntry(code)); }

    // value converted from the column's source to its target unit; unchanged when the column or its pair
    // does not exist.
    double GetDisplayValue(int index, double value) const
    {
        if (const KaUnitPair* pair = Pair(index))
            ConvertUnit(&value, pair->source, pair->target);
        return value;
    }
    double GetDisplayValue(E code, double value) const { return GetDisplayValue(HasEntry(code), value); }

private:
    const KaUnitPair* Pair(int index) const
    {
        return index >= 0 && index < m_codes.Size() && index < m_units.Size() ? &m_units[index] : nullptr;
    }
    KaUnitPair* MakePair(int index)
    {
        if (index < 0 || index >= m_codes.Size())
            return nullptr;
        while (m_units.Size() <= index)
            m_units.Add(KaUnitPair{});
        return &m_units[index];
    }

    TKaArray<E> m_codes;
    TKaArray<KaUnitPair> m_units;
};
