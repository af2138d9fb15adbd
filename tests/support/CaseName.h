// Names value-parameterised cases after their row's `name`, so failure lists read as what broke.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test {

/// `name` cut down to what test names allow: letters and digits kept, every other run becomes one
/// '_' (empty when nothing is left). Two rows that read alike after this make GoogleTest refuse
/// the table at registration, so the names stay unique.
inline std::string caseName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    bool gap = false;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !out.empty()) out += '_';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

/// Name generator for INSTANTIATE_TEST_SUITE_P over rows that carry a `name` field.
struct CaseName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        std::string name = caseName(info.param.name);
        return name.empty() ? "row" + std::to_string(info.index) : name;
    }
};

} // namespace test
