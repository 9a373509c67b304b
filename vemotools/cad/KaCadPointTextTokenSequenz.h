#pragma once
// The recipe of a point label: literal text and tokens that the label formatter (KaCadPointTextFormater)
// replaces by values of one or two points. Text form, as it is kept in the registry:
//   {NR}   number of point 1          {NAME}  name of point 1
//   {X} {Y} {Z}      coordinates of point 1, {X2} {Y2} {Z2} of point 2
//   {DZ}   height difference z2 - z1  {D}     distance of the two points in the xy plane
//   {V0} ... {V3}    values given to the formatter (door and window dimensions)
//   {NL}   line break
// A number token may name its decimals, "{Z:2}"; 3 when it does not. Anything else is literal text, a brace
// that starts no token included. Coordinates and distances are in metres.

#include "vemotools/VemoToolsExport.h"

#include <string>
#include <vector>

class VEMOTOOLS_API KaCadPointTextTokenSequenz {
public:
    enum class Kind { Text, LineBreak, Number, Name, X, Y, Z, X2, Y2, Z2, DeltaZ, Distance, Value };
    struct Token {
        Kind kind = Kind::Text;
        std::wstring text; // literal text of a Text token
        int decimals = 3;  // of a number token
        int value = 0;     // index of a Value token, 0 to 3
    };
    static constexpr int kDefaultDecimals = 3;
    static constexpr int kMaxDecimals = 12;

    KaCadPointTextTokenSequenz() = default;
    explicit KaCadPointTextTokenSequenz(const std::wstring& tokenText) { SetTokenText(tokenText); }

    void SetTokenText(const std::wstring& tokenText);
    // The text form; for a sequence read from text the same text.
    std::wstring GetAsTokenText() const;
    const std::vector<Token>& Tokens() const { return m_tokens; }
    bool Empty() const { return m_tokens.empty(); }
    // Whether labels of this sequence are drawn at all (on when made); not part of the text form.
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    // The text form kept as a registry value; reading a missing value leaves the sequence as it is (false).
    bool ReadFromRegistry(const std::string& key, const std::string& value);
    bool SaveToRegistry(const std::string& key, const std::string& value) const;

private:
    std::vector<Token> m_tokens;
    bool m_on = true;
};
