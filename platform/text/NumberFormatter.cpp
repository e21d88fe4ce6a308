/*
 * Turns integers and floating values into text by a .NET-style format string. The value is loaded
 * as decimal digits and a scale into a NumberBuffer, scaled and rounded there, then written either
 * by the writer for a standard letter such as "F2" or by CustomWriter for a pattern such as
 * "#,##0.00"; plain integers and hex skip the buffer. That order matters, because the writers do
 * not round and rounding can change the scale, the sign or the chosen pattern section. Functions
 * that can fail return null on success or a reason.
 */
#include "platform/text/NumberFormatter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace platform::detail {
namespace {

// The largest double has 309 integer digits, so with 340 decimals it needs 649, which fits
// kMaxDigits. CheckPrecision enforces the limit before anything is loaded.
constexpr int kMaxPrecision = 340;
// Enough for every digit of the largest double written with kMaxPrecision decimals.
constexpr int kMaxDigits = 800;
// Significant digits behind custom patterns and the point where the shortest form turns scientific.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;

// A decimal number as digits: value = 0.D1D2D3... x 10^Scale. No leading or trailing zero digits; zero
// has no digits. Floating values keep the sign of zero, integers never have a negative zero.
struct NumberBuffer {
    char Digits[kMaxDigits];
    int Count = 0;
    int Scale = 0;
    bool Negative = false;
    bool Floating = false;
};

// A Precision of -1 means none was given, which differs from an explicit 0: "F" writes two
// decimals, "F0" none.
struct StandardFormat {
    char Letter = 'G';
    int Precision = -1;
};

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter with up to nine precision digits is a standard format; anything else is a custom pattern.
bool ParseStandard(std::string_view format, StandardFormat& result) {
    // The defaults in result stand: 'G' without a precision.
    if (format.empty())
        return true;
    // A letter and nine digits make ten characters, and nine digits still fit an int.
    if (!IsLetter(format[0]) || format.size() > 10)
        return false;
    int precision = -1;
    for (char c : format.substr(1)) {
        if (!IsDigit(c))
            return false;
        // The first digit replaces the -1 and later ones shift it: "F12" goes from -1 to 1 to 12.
        precision = (precision < 0 ? 0 : precision * 10) + (c - '0');
    }
    result.Letter = format[0];
    result.Precision = precision;
    return true;
}

// Restores the NumberBuffer rule after loading. Digits "00120" with Scale 5 become "12" with Scale
// 3, still 120.
void Normalize(NumberBuffer& number) {
    int leading = 0;
    while (leading < number.Count && number.Digits[leading] == '0')
        ++leading;
    if (leading > 0) {
        std::copy(number.Digits + leading, number.Digits + number.Count, number.Digits);
        number.Count -= leading;
        // Each leading zero removed moves the point one place, whereas trailing zeros can go
        // without touching Scale.
        number.Scale -= leading;
    }
    while (number.Count > 0 && number.Digits[number.Count - 1] == '0')
        --number.Count;
    // Zero gets one fixed form, which the writers depend on when they derive positions from Scale.
    if (number.Count == 0)
        number.Scale = 0;
}

// Reads to_chars output: [-]digits[.digits][e(+|-)digits].
void LoadText(NumberBuffer& number, const char* begin, const char* end) {
    number.Floating = true;
    number.Count = 0;
    // Taken from the text, so a negative zero keeps its sign.
    number.Negative = begin < end && *begin == '-';
    const char* p = number.Negative ? begin + 1 : begin;
    int integerDigits = 0;
    bool seenPoint = false;
    for (; p < end && (IsDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        // Digits that do not fit are dropped but still counted as integer digits below, so the
        // magnitude stays right.
        if (number.Count < kMaxDigits)
            number.Digits[number.Count++] = *p;
        if (!seenPoint)
            ++integerDigits;
    }
    int exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        // std::from_chars accepts a '-' but not a '+'.
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
    }
    // "1.5e+02" has one integer digit and exponent 2, so Scale is 3 and 0.15 x 10^3 is 150.
    number.Scale = integerDigits + exponent;
    Normalize(number);
}

void LoadInteger(NumberBuffer& number, std::uint64_t magnitude, bool negative) {
    const auto result = std::to_chars(number.Digits, number.Digits + kMaxDigits, magnitude);
    number.Count = static_cast<int>(result.ptr - number.Digits);
    // An integer is all integer digits: 1200 loads as "1200" with Scale 4, and Normalize shortens
    // the digits to "12".
    number.Scale = number.Count;
    number.Negative = negative && magnitude != 0;
    number.Floating = false;
    Normalize(number);
}

void LoadShortest(NumberBuffer& number, double value, bool single) {
    char text[64];
    // A float must be converted back before printing: 0.1f gives 1e-01 as a float, but as a double
    // it shows the extra digits of its binary value.
    const auto result = single
                            ? std::to_chars(text, text + sizeof text, static_cast<float>(value),
                                            std::chars_format::scientific)
                            : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    LoadText(number, text, result.ptr);
}

void LoadSignificant(NumberBuffer& number, double value, int digits) {
    char text[kMaxDigits + 16];
    // Scientific form has one digit before the point, so the precision is one less than the digits
    // wanted.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                      std::max(digits, 1) - 1);
    LoadText(number, text, result.ptr);
}

// An exact tie at `decimals` places: the value's decimal expansion ends with a 5 just past them. A double
// m * 2^e (m odd, e < 0) has exactly -e decimals, and its last one is always 5.
bool IsExactTie(double value, int decimals) {
    // A zero has no lowest set bit to count from, and infinities and NaN have no finite mantissa.
    if (value == 0 || !std::isfinite(value))
        return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // A double has 53 significant bits, so this product is an exact integer. Stripping its
    // trailing zero bits gives the odd m: 2.5 is 5 x 2^-1, a tie at 0 decimals.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    const int zeros = std::countr_zero(mantissa);
    exponent += zeros;
    return exponent == -(decimals + 1);
}

// Fixed decimals of the exact binary value, halves rounded away from zero.
void LoadFixed(NumberBuffer& number, double value, int decimals) {
    // std::to_chars rounds exact ties to even, so the value is moved one step away from zero
    // first: 2.5 with no decimals gives 3 instead of 2. Other values are left alone.
    if (IsExactTie(value, decimals))
        value = std::nextafter(value, value > 0 ? std::numeric_limits<double>::infinity()
                                                : -std::numeric_limits<double>::infinity());
    char text[kMaxDigits + 16];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    LoadText(number, text, result.ptr);
}

// Rounds to `position` digits, halves away from zero.
void RoundNumber(NumberBuffer& number, int position) {
    int i = 0;
    while (i < position && i < number.Count)
        ++i;
    if (i == position && i < number.Count && number.Digits[i] >= '5') {
        // Nines that would carry are dropped rather than turned into zeros: "1996" cut to three
        // digits becomes "2" with the same Scale, which is 2000.
        while (i > 0 && number.Digits[i - 1] == '9')
            --i;
        if (i > 0) {
            number.Digits[i - 1]++;
        } else {
            // The carry ran out of digits, so the number gains a place: "996" with Scale 3 cut to
            // two digits becomes "1" with Scale 4, which is 1000.
            number.Scale++;
            number.Digits[0] = '1';
            i = 1;
        }
    } else {
        // Cutting can expose trailing zeros, which the buffer must not hold.
        while (i > 0 && number.Digits[i - 1] == '0')
            --i;
    }
    if (i == 0) {
        // An integer that rounds to zero loses its sign; a floating value keeps it.
        if (!number.Floating)
            number.Negative = false;
        number.Scale = 0;
    }
    number.Count = i;
}

void WriteSign(TextSink& out, const NumberBuffer& number) {
    if (number.Negative)
        out.Append('-');
}

// minDigits pads the number only, not the sign: 5 with three digits and positiveSign gives "+005".
// A minus is written whether or not positiveSign is set.
void WriteExponent(TextSink& out, int value, int minDigits, bool positiveSign) {
    if (value < 0) {
        out.Append('-');
        value = -value;
    } else if (positiveSign) {
        out.Append('+');
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const int count = static_cast<int>(result.ptr - digits);
    for (int i = count; i < minDigits; ++i)
        out.Append('0');
    out.Append(std::string_view(digits, static_cast<std::size_t>(count)));
}

// Positions outside the stored digits read as '0'. This supplies the trailing zeros Normalize
// removed and, for a negative index, the zeros between the point and the first digit.
char DigitAt(const NumberBuffer& number, int index) {
    return index >= 0 && index < number.Count ? number.Digits[index] : '0';
}

// Cuts rather than rounds, so callers round to the wanted decimals first.
void WriteFixed(TextSink& out, const NumberBuffer& number, int decimals, bool group) {
    int next = 0;
    if (number.Scale > 0) {
        for (int k = 0; k < number.Scale; ++k) {
            out.Append(DigitAt(number, next++));
            const int remaining = number.Scale - 1 - k;
            // A comma follows a digit when a multiple of three integer digits is still to come:
            // 1234567 gives 1,234,567.
            if (group && remaining > 0 && remaining % 3 == 0)
                out.Append(',');
        }
    } else {
        out.Append('0');
    }
    if (decimals <= 0)
        return;
    out.Append('.');
    for (int k = 0; k < decimals; ++k)
        out.Append(DigitAt(number, number.Scale + k));
}

void WriteScientific(TextSink& out, const NumberBuffer& number, int decimals, char exponentChar) {
    out.Append(DigitAt(number, 0));
    if (decimals > 0) {
        out.Append('.');
        for (int k = 1; k <= decimals; ++k)
            out.Append(DigitAt(number, k));
    }
    out.Append(exponentChar);
    // With one digit before the point the exponent is Scale - 1: 150 has Scale 3 and gives E+002.
    // Zero has Scale 0 and would show -1, hence the special case.
    WriteExponent(out, number.Count == 0 ? 0 : number.Scale - 1, 3, true);
}

void WriteGeneral(TextSink& out, const NumberBuffer& number, int maxDigits, char exponentChar) {
    int position = number.Scale;
    // A Scale of -3 is still written out, so 0.0001 stays as it is while 0.00001 becomes 1E-05. On
    // the large side, 1200 with maxDigits 2 becomes 1.2E+03.
    const bool scientific = position > maxDigits || position < -3;
    if (scientific)
        position = 1;
    int next = 0;
    if (position > 0) {
        for (; position > 0; --position)
            out.Append(DigitAt(number, next++));
    } else {
        out.Append('0');
    }
    if (next < number.Count || position < 0) {
        out.Append('.');
        // A negative position is the number of zeros between the point and the first digit.
        for (; position < 0; ++position)
            out.Append('0');
        while (next < number.Count)
            out.Append(number.Digits[next++]);
    }
    if (scientific) {
        out.Append(exponentChar);
        WriteExponent(out, number.Scale - 1, 2, true);
    }
}

// The sign does not count towards minDigits, so -5 with three digits is -005. The array holds the
// 20 digits of the largest 64-bit value.
void WritePlainInteger(TextSink& out, std::uint64_t magnitude, bool negative, int minDigits) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    const int count = static_cast<int>(result.ptr - digits);
    if (negative)
        out.Append('-');
    for (int i = count; i < minDigits; ++i)
        out.Append('0');
    out.Append(std::string_view(digits, static_cast<std::size_t>(count)));
}

void WriteHex(TextSink& out, std::uint64_t value, bool upper, int minDigits) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    const int count = static_cast<int>(result.ptr - digits);
    for (int i = count; i < minDigits; ++i)
        out.Append('0');
    // std::to_chars writes hex letters in lower case.
    for (int i = 0; i < count; ++i)
        out.Append(upper ? Upper(digits[i]) : digits[i]);
}

// Index is the section actually used, 0 by default, 1 for negative and 2 for zero, which may
// differ from the one asked for.
struct Section {
    std::string_view Text;
    int Index = 0;
};

// Positions count '#' and '0' placeholders, not characters. "#,##0.00" gives DigitCount 6,
// DecimalPos 4, FirstZero 3, LastZero 6 (one past the last '0') and Grouping. ScaleAdjust is a
// power of ten to apply before rounding.
struct SectionLayout {
    int DigitCount = 0;
    int DecimalPos = -1;
    int FirstZero = INT_MAX;
    int LastZero = 0;
    int ScaleAdjust = 0;
    bool Scientific = false;
    bool Grouping = false;
};

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Position just past a quoted literal starting at `start` (or the end of the text).
std::size_t SkipQuoted(std::string_view text, std::size_t start) {
    const std::size_t close = text.find(text[start], start + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// "E0", "E+0", "e-00": an exponent marker at `i`; returns the index of its first '0' or npos.
std::size_t ExponentDigitsAt(std::string_view text, std::size_t i) {
    if (text[i] != 'E' && text[i] != 'e')
        return std::string_view::npos;
    std::size_t next = i + 1;
    if (next < text.size() && (text[next] == '+' || text[next] == '-'))
        ++next;
    if (next < text.size() && text[next] == '0')
        return next;
    return std::string_view::npos;
}

// Splits at semicolons outside quotes and escapes. A missing or empty section falls back to the
// first, so "0;;none" uses "0" for negative numbers. Text after a third semicolon is ignored.
Section PickSection(std::string_view format, int wanted) {
    std::string_view sections[3];
    int count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size() && count < 3;) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            i = SkipQuoted(format, i);
        } else if (c == '\\') {
            // Steps over the escaped character too, so "\;" does not split.
            i += 2;
        } else if (c == ';') {
            sections[count++] = format.substr(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    if (count < 3)
        sections[count++] = format.substr(std::min(start, format.size()));
    if (wanted < count && !sections[wanted].empty())
        return {sections[wanted], wanted};
    return {sections[0], 0};
}

// Gathers what must be known before the first digit can be written, in one pass over the section.
// Its treatment of quotes, escapes and exponents has to match CustomWriter::Write, or placeholders
// would be counted differently from how they are filled.
SectionLayout Analyse(std::string_view text) {
    SectionLayout layout;
    int groupPos = -1;
    int groupCount = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '#':
            layout.DigitCount++;
            break;
        case '0':
            if (layout.FirstZero == INT_MAX)
                layout.FirstZero = layout.DigitCount;
            layout.DigitCount++;
            layout.LastZero = layout.DigitCount;
            break;
        case '.':
            if (layout.DecimalPos < 0)
                layout.DecimalPos = layout.DigitCount;
            break;
        case ',':
            // A comma counts only after a placeholder and before the point.
            if (layout.DigitCount > 0 && layout.DecimalPos < 0) {
                if (groupPos >= 0) {
                    // Commas in a row with no placeholder between them add up, as each may divide
                    // by a thousand.
                    if (groupPos == layout.DigitCount) {
                        groupCount++;
                        break;
                    }
                    // A placeholder followed the earlier comma, so that one was a group separator.
                    layout.Grouping = true;
                }
                groupPos = layout.DigitCount;
                groupCount = 1;
            }
            break;
        case '%':
            layout.ScaleAdjust += 2;
            break;
        case '\'':
        case '"':
            // One short of the position after the quote, because the loop adds one.
            i = SkipQuoted(text, i) - 1;
            break;
        case '\\':
            ++i;
            break;
        case 'E':
        case 'e': {
            const std::size_t digits = ExponentDigitsAt(text, i);
            if (digits == std::string_view::npos)
                break;
            layout.Scientific = true;
            // The exponent's zeros are stepped over so that they do not count as digit
            // placeholders.
            i = digits;
            while (i + 1 < text.size() && text[i + 1] == '0')
                ++i;
            break;
        }
        default:
            if (text.substr(i).starts_with(kPerMille)) {
                layout.ScaleAdjust += 3;
                // The sign takes several bytes; the loop's own step covers the last one.
                i += kPerMille.size() - 1;
            }
            break;
        }
    }
    if (layout.DecimalPos < 0)
        layout.DecimalPos = layout.DigitCount;
    if (groupPos >= 0) {
        // Commas directly before the point, or at the end of the placeholders without one, scale
        // instead of grouping: "0,," takes 6 off the Scale, so 1234567 prints as 1.
        if (groupPos == layout.DecimalPos)
            layout.ScaleAdjust -= groupCount * 3;
        else
            layout.Grouping = true;
    }
    return layout;
}

// Fills a section's placeholders with the digits of a number already scaled and rounded for that
// layout. It holds references to both, so they must outlive it.
class CustomWriter {
public:
    CustomWriter(TextSink& out, const NumberBuffer& number, const SectionLayout& layout)
        : m_out(out), m_number(number), m_layout(layout) {
        // Zeros are forced from the first '0' up to the point and from the point to the last '0'.
        // For 5.25 in "000.0#" that means three integer digits and one decimal, giving 005.25.
        const int requiredInteger =
            layout.FirstZero < layout.DecimalPos ? layout.DecimalPos - layout.FirstZero : 0;
        m_requiredFraction = layout.LastZero > layout.DecimalPos ? layout.LastZero - layout.DecimalPos : 0;
        // In scientific form the integer placeholders are all filled and the exponent takes up the
        // difference; otherwise Scale says how many integer digits there are.
        m_integerDigits = layout.Scientific ? layout.DecimalPos : std::max(number.Scale, 0);
        m_integerLength = std::max(m_integerDigits, requiredInteger);
        m_fractionStart = layout.Scientific ? layout.DecimalPos : number.Scale;
        // With a negative Scale this includes the zeros after the point: 0.05 has Scale -1 and one
        // digit, so its length is 2.
        m_fractionLength = std::max(number.Count - m_fractionStart, 0);
    }

    void Write(std::string_view text, bool withSign) {
        if (withSign)
            m_out.Append('-');
        int integerPlaceholder = 0;
        int fractionPlaceholder = 0;
        bool pastDecimal = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            switch (c) {
            case '#':
            case '0':
                if (pastDecimal)
                    WriteFractionDigit(fractionPlaceholder++);
                else
                    WriteIntegerPlaceholder(integerPlaceholder++);
                break;
            case '.':
                if (pastDecimal)
                    break;
                pastDecimal = true;
                // Without a placeholder before the point the integer digits would be lost, so they
                // are written here: 12.5 in ".00" gives 12.50.
                if (m_layout.DecimalPos == 0)
                    WriteIntegerDigits(0, m_integerLength);
                // The point is left out when no decimal follows: 5 in "0.##" is 5.
                if (std::max(m_fractionLength, m_requiredFraction) > 0)
                    m_out.Append('.');
                break;
            case ',':
                break;
            case '\'':
            case '"': {
                const std::size_t close = text.find(c, i + 1);
                // An unclosed quote runs to the end of the section.
                const std::size_t end = close == std::string_view::npos ? text.size() : close;
                m_out.Append(text.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 < text.size())
                    m_out.Append(text[++i]);
                break;
            case 'E':
            case 'e': {
                const std::size_t digits = ExponentDigitsAt(text, i);
                if (digits == std::string_view::npos) {
                    m_out.Append(c);
                    break;
                }
                const bool positiveSign = text[i + 1] == '+';
                int minDigits = 0;
                i = digits;
                for (; i < text.size() && text[i] == '0'; ++i)
                    ++minDigits;
                // The scan stopped one past the last zero and the outer loop steps again.
                --i;
                m_out.Append(c);
                // DecimalPos digits stand before the point, so the exponent is what remains of
                // Scale. 1234 in "0.00E+00" has Scale 4 and DecimalPos 1, giving 1.23E+03.
                const int exponent = m_number.Count == 0 ? 0 : m_number.Scale - m_layout.DecimalPos;
                WriteExponent(m_out, exponent, minDigits, positiveSign);
                break;
            }
            default:
                m_out.Append(c);
                break;
            }
        }
    }

private:
    char IntegerDigit(int index) const {
        // Zeros demanded by the pattern come in front of the number's own digits.
        const int padding = m_integerLength - m_integerDigits;
        return index < padding ? '0' : DigitAt(m_number, index - padding);
    }

    void WriteIntegerDigits(int from, int to) {
        for (int index = std::max(from, 0); index < to; ++index) {
            m_out.Append(IntegerDigit(index));
            // Padding zeros count for grouping as well, so 5 in "0,000" gives 0,005.
            const int remaining = m_integerLength - 1 - index;
            if (m_layout.Grouping && !m_layout.Scientific && remaining > 0 && remaining % 3 == 0)
                m_out.Append(',');
        }
    }

    // Digits beyond the placeholders all go to the first one, so 1234 in "00" reads 1234.
    void WriteIntegerPlaceholder(int placeholder) {
        // The offset is how many digits exceed the placeholders. For 1234 in "00" it is 2, so the
        // first placeholder writes 123 and the second 4. For 5 in "###" it is -2, so the first two
        // write nothing.
        const int offset = m_integerLength - m_layout.DecimalPos;
        const int end = offset + placeholder + 1;
        WriteIntegerDigits(placeholder == 0 ? 0 : end - 1, end);
    }

    // Past the number's digits a zero is written only up to the last '0' of the pattern; later '#'
    // places stay empty.
    void WriteFractionDigit(int placeholder) {
        if (placeholder < m_fractionLength)
            m_out.Append(DigitAt(m_number, m_fractionStart + placeholder));
        else if (placeholder < m_requiredFraction)
            m_out.Append('0');
    }

    TextSink& m_out;
    const NumberBuffer& m_number;
    const SectionLayout& m_layout;
    int m_requiredFraction = 0;
    int m_integerDigits = 0;
    int m_integerLength = 0;
    int m_fractionStart = 0;
    int m_fractionLength = 0;
};

const char* FormatCustom(TextSink& out, NumberBuffer& number, std::string_view format) {
    Section section = PickSection(format, number.Count == 0 ? 2 : (number.Negative ? 1 : 0));
    SectionLayout layout;
    // Runs at most twice: a number that rounds to zero switches to the zero section, whose layout
    // must then be analysed. In "0.0;-0.0;none" the value 0.04 rounds to zero and prints none.
    for (;;) {
        layout = Analyse(section.Text);
        if (number.Count == 0) {
            if (!number.Floating)
                number.Negative = false;
            number.Scale = 0;
            break;
        }
        number.Scale += layout.ScaleAdjust;
        // Digits to keep, counted from the first one: the integer digits plus the decimal
        // placeholders. 12.345 in "0.0" has Scale 2 and one decimal place, so 3 digits are kept
        // and 12.3 results.
        const int position =
            layout.Scientific ? layout.DigitCount : number.Scale + layout.DigitCount - layout.DecimalPos;
        RoundNumber(number, position);
        if (number.Count > 0)
            break;
        const Section zero = PickSection(format, 2);
        if (zero.Index == section.Index)
            break;
        section = zero;
    }
    CustomWriter writer(out, number, layout);
    // The negative section carries its own sign, if it wants one, so a minus is added only when
    // the first section serves a negative number.
    writer.Write(section.Text, number.Negative && section.Index == 0 && number.Count > 0);
    return nullptr;
}

const char* CheckPrecision(int precision) {
    return precision > kMaxPrecision ? "precision too large" : nullptr;
}

// Expects the number already multiplied by 100, and groups the integer digits.
void WritePercent(TextSink& out, NumberBuffer& number, int decimals) {
    WriteSign(out, number);
    WriteFixed(out, number, decimals, true);
    out.Append(" %");
}

// magnitude and negative serve the decimal formats; bits is the value's two's complement pattern,
// which only 'X' uses.
const char* FormatInteger(TextSink& out, std::uint64_t magnitude, bool negative, std::uint64_t bits,
                          int byteWidth, std::string_view format) {
    NumberBuffer number;
    StandardFormat standard;
    if (!ParseStandard(format, standard)) {
        LoadInteger(number, magnitude, negative);
        return FormatCustom(out, number, format);
    }
    if (const char* error = CheckPrecision(standard.Precision))
        return error;
    const char letter = Upper(standard.Letter);
    const int precision = standard.Precision;
    switch (letter) {
    case 'G':
    case 'R':
        // "G" and "G0" both mean every digit.
        if (precision <= 0) {
            WritePlainInteger(out, magnitude, negative, 0);
            return nullptr;
        }
        LoadInteger(number, magnitude, negative);
        RoundNumber(number, precision);
        WriteSign(out, number);
        WriteGeneral(out, number, precision, standard.Letter == 'g' ? 'e' : 'E');
        return nullptr;
    case 'D':
        WritePlainInteger(out, magnitude, negative, precision);
        return nullptr;
    case 'X': {
        // Cuts the sign extension back to the argument's own width, so a one-byte -1 prints as FF.
        // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined.
        const std::uint64_t mask =
            byteWidth >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * byteWidth)) - 1;
        WriteHex(out, bits & mask, standard.Letter == 'X', precision);
        return nullptr;
    }
    case 'F':
    case 'N': {
        const int decimals = precision < 0 ? 2 : precision;
        LoadInteger(number, magnitude, negative);
        WriteSign(out, number);
        WriteFixed(out, number, decimals, letter == 'N');
        return nullptr;
    }
    case 'E': {
        const int decimals = precision < 0 ? 6 : precision;
        LoadInteger(number, magnitude, negative);
        // One digit stands before the point, hence decimals + 1.
        RoundNumber(number, decimals + 1);
        WriteSign(out, number);
        WriteScientific(out, number, decimals, standard.Letter);
        return nullptr;
    }
    case 'P': {
        const int decimals = precision < 0 ? 2 : precision;
        LoadInteger(number, magnitude, negative);
        // Moving the scale multiplies by 100. Zero must keep Scale 0, or WriteFixed would print
        // two integer zeros.
        if (number.Count > 0)
            number.Scale += 2;
        WritePercent(out, number, decimals);
        return nullptr;
    }
    default:
        return "unknown format specifier";
    }
}

const char* FormatFloating(TextSink& out, double value, bool single, std::string_view format) {
    // NaN and the infinities print the same for every format, even one that would be an error for
    // a finite value.
    if (std::isnan(value)) {
        out.Append("NaN");
        return nullptr;
    }
    if (std::isinf(value)) {
        out.Append(value > 0 ? "Infinity" : "-Infinity");
        return nullptr;
    }
    NumberBuffer number;
    StandardFormat standard;
    if (!ParseStandard(format, standard)) {
        // Limiting the digits hides binary noise before the pattern rounds: 0.1 + 0.2 is loaded as
        // 0.3.
        LoadSignificant(number, value, single ? kFloatCustomDigits : kDoubleCustomDigits);
        return FormatCustom(out, number, format);
    }
    if (const char* error = CheckPrecision(standard.Precision))
        return error;
    const char letter = Upper(standard.Letter);
    const char exponentChar = standard.Letter == 'g' || standard.Letter == 'r' ? 'e' : 'E';
    const int precision = standard.Precision;
    switch (letter) {
    case 'R':
    case 'G':
        if (precision <= 0 || letter == 'R') {
            LoadShortest(number, value, single);
            WriteSign(out, number);
            // The digit limit grows with the shortest form, so 1234567890123456 is written in full
            // although it has 16 digits, while 1e15, with one stored digit and Scale 16, becomes
            // 1E+15.
            WriteGeneral(out, number,
                         std::max(number.Count, single ? kFloatCustomDigits : kDoubleCustomDigits),
                         exponentChar);
            return nullptr;
        }
        LoadSignificant(number, value, precision);
        WriteSign(out, number);
        WriteGeneral(out, number, precision, exponentChar);
        return nullptr;
    case 'E': {
        const int decimals = precision < 0 ? 6 : precision;
        LoadSignificant(number, value, decimals + 1);
        WriteSign(out, number);
        WriteScientific(out, number, decimals, standard.Letter);
        return nullptr;
    }
    case 'F':
    case 'N': {
        const int decimals = precision < 0 ? 2 : precision;
        LoadFixed(number, value, decimals);
        WriteSign(out, number);
        WriteFixed(out, number, decimals, letter == 'N');
        return nullptr;
    }
    case 'P': {
        const int decimals = precision < 0 ? 2 : precision;
        // Two more decimals are needed because the point moves two places afterwards: 0.12345 in
        // "P1" is rounded to 0.123 and gives 12.3 %.
        LoadFixed(number, value, decimals + 2);
        if (number.Count > 0)
            number.Scale += 2;
        WritePercent(out, number, decimals);
        return nullptr;
    }
    case 'D':
    case 'X':
        return "format specifier needs an integer";
    default:
        return "unknown format specifier";
    }
}

} // namespace

const char* FormatSignedNumber(TextSink& out, std::int64_t value, int byteWidth, std::string_view format) {
    const bool negative = value < 0;
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude,
    // 2^63, does not fit the signed type.
    const std::uint64_t magnitude = negative ? ~bits + 1 : bits;
    return FormatInteger(out, magnitude, negative, bits, byteWidth, format);
}

const char* FormatUnsignedNumber(TextSink& out, std::uint64_t value, int byteWidth, std::string_view format) {
    return FormatInteger(out, value, false, value, byteWidth, format);
}

const char* FormatDoubleNumber(TextSink& out, double value, std::string_view format) {
    return FormatFloating(out, value, false, format);
}

const char* FormatFloatNumber(TextSink& out, float value, std::string_view format) {
    // Widening to double is exact; the flag keeps the float's digit limits and its shortest form.
    return FormatFloating(out, static_cast<double>(value), true, format);
}

} // namespace platform::detail
