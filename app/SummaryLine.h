// One line of JSON with the figures of a run; scripts read its keys, so keep them stable.
#pragma once

#include <string>
#include <string_view>

class SummaryLine {
public:
    void add(std::string_view key, long long value);
    void add(std::string_view key, double value);
    void add(std::string_view key, bool value);
    void add(std::string_view key, std::string_view value);
    void addNull(std::string_view key);
    std::string str() const { return "{" + m_body + "}"; }

private:
    void addKey(std::string_view key);
    std::string m_body;
};
