/*
 * Turns one month's map text into the number arrays behind Coefficients and keeps the twelve
 * built-in months ready for lookup. A Reader walks the text once from front to back, and parse
 * asks it for the blocks by name and shape in the order they stand. builtInCoefficients parses the
 * twelve texts on its first valid call and afterwards hands out references into that one static
 * array.
 */
#include "p533/coefficients.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "p533/built_in_months.h"

namespace mvx::p533 {

namespace {

// Reads the converted text: "name d1 d2 ..." lines, each followed by the
// block's numbers in the source's order.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Checks the name and dimensions before reading, then takes as many numbers as the dimensions
    // multiply to: {13, 76, 2} gives 1976 values. The next call goes on where this one stopped, so
    // a wrong shape here would shift the blocks that follow.
    std::vector<double> block(std::string_view name, std::initializer_list<std::size_t> dims) {
        if (word() != name) {
            throw std::runtime_error("coefficient block " + std::string(name) + " missing");
        }
        std::size_t count = 1;
        for (std::size_t d : dims) {
            if (static_cast<std::size_t>(number()) != d) {
                throw std::runtime_error("coefficient block " + std::string(name) +
                                         " has other dimensions");
            }
            count *= d;
        }
        std::vector<double> values(count);
        for (double& v : values) {
            v = number();
        }
        return values;
    }

  private:
    // Returns an empty view at the end of the text, which then fails the name check in block or
    // the conversion in number.
    std::string_view word() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n')) {
            ++pos_;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\n') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    double number() {
        const std::string_view w = word();
        double v = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // The whole word must be consumed, so "1.5x" is rejected and not read as 1.5.
        if (ec != std::errc() || end != w.data() + w.size()) {
            throw std::runtime_error("bad number in the coefficients: " + std::string(w));
        }
        return v;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::array<int, 10> indexCounts(const std::vector<double>& values) {
    std::array<int, 10> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = static_cast<int>(values[i]);
    }
    return counts;
}

}  // namespace

// The calls must follow the order of the blocks in the text, because the Reader does not go back.
Coefficients Coefficients::parse(std::string_view text) {
    Reader in(text);
    Coefficients c;
    c.if2_ = indexCounts(in.block("if2", {10}));
    c.xf2_ = in.block("xf2", {13, 76, 2});
    c.ifm3_ = indexCounts(in.block("ifm3", {10}));
    c.xfm3_ = in.block("xfm3", {9, 49, 2});
    c.fakp_ = in.block("fakp", {29, 16, 6});
    c.fakabp_ = in.block("fakabp", {2, 6});
    c.dud_ = in.block("dud", {5, 12, 5});
    c.fam_ = in.block("fam", {14, 12});
    c.f2d_ = in.block("f2d", {16, 6, 6});
    return c;
}

std::string_view builtInCoefficientText(int month) {
    static constexpr std::array<std::string_view (*)(), 12> kTexts = {
        builtInMonth01Text, builtInMonth02Text, builtInMonth03Text, builtInMonth04Text,
        builtInMonth05Text, builtInMonth06Text, builtInMonth07Text, builtInMonth08Text,
        builtInMonth09Text, builtInMonth10Text, builtInMonth11Text, builtInMonth12Text};
    if (month < 1 || month > 12) {
        throw std::out_of_range("month out of range");
    }
    return kTexts[static_cast<std::size_t>(month - 1)]();
}

const Coefficients& builtInCoefficients(int month) {
    // Checked before the static is reached, so a bad month does not set off the parsing.
    if (month < 1 || month > 12) {
        throw std::out_of_range("month out of range");
    }
    static const std::array<Coefficients, 12> all = [] {
        std::array<Coefficients, 12> months;
        for (int m = 1; m <= 12; ++m) {
            months[static_cast<std::size_t>(m - 1)] =
                Coefficients::parse(builtInCoefficientText(m));
        }
        return months;
    }();
    return all[static_cast<std::size_t>(month - 1)];
}

}  // namespace mvx::p533
