// A tag line: a name and its argument tokens, with typed readers and writers for the arguments.
#include "tagfile/TagLine.h"

#include <cmath>

#include "tagfile/TagNumbers.h"
#include "tagfile/TagTextWriter.h"

namespace PW {
namespace {

// Keeps every argument as text and converts it only when it is read or written. The readers find
// their argument through FindArg, which does the range check, and then match the text themselves
// or hand it to TagNumbers; the writers build a string and append it to m_tags. The vector, colour
// and quaternion templates in the header take raw floats from ReadFloatList, and the last two
// adjust them with ScaleColor or NormalizeQuaternion before filling the caller's value.
bool IsListSeparator(char c) {
    return c == ',' || TagNode::IsWhiteSpace(static_cast<unsigned char>(c));
}

// GetOrgArg returns a reference, so an index out of range needs a string that outlives the call.
const std::string EMPTY_ARG;

} // namespace

// Copies the views into owned strings, so the text they point into may go afterwards. The token
// list must not be empty: front() needs an element, and size() - 1 would wrap around.
void TagLine::SetFromTokens(std::span<const std::string_view> tokens) {
    m_name.assign(tokens.front());
    m_tags.clear();
    m_tags.reserve(tokens.size() - 1);
    for (std::size_t i = 1; i < tokens.size(); ++i)
        m_tags.emplace_back(tokens[i]);
}

bool TagLine::ParseFromLine(std::string_view line) {
    // Both are cleared before the line is read, so `line` must not view this object's own name or
    // arguments.
    m_tags.clear();
    m_name.clear();
    std::vector<std::string_view> tokens;
    if (!TokenizeLine(line, tokens)) return false;
    SetFromTokens(tokens);
    return true;
}

void TagLine::ToString(std::string& outStr) const {
    outStr = m_name;
    for (const std::string& tag : m_tags) {
        outStr.push_back(' ');
        outStr.append(tag);
    }
}

bool TagLine::ToText(std::string& out) const {
    out.clear();
    return TagTextWriter::AppendLine(out, *this);
}

// The pointer leads into m_tags and holds only until the arguments change.
const std::string* TagLine::FindArg(int argc) const {
    if (argc < 0 || static_cast<std::size_t>(argc) >= m_tags.size()) return nullptr;
    return &m_tags[static_cast<std::size_t>(argc)];
}

const std::string& TagLine::GetOrgArg(int argc) const {
    const std::string* arg = FindArg(argc);
    return arg != nullptr ? *arg : EMPTY_ARG;
}

bool TagLine::GetArgString(int argc, std::string& ret) const {
    ret.clear();
    const std::string* arg = FindArg(argc);
    if (arg == nullptr) return false;
    // A lone quote is both first and last character; the size test keeps it as it is, where size()
    // - 2 would wrap around. Two quotes give an empty string and true.
    if (arg->size() >= 2 && arg->front() == '"' && arg->back() == '"') {
        ret.assign(*arg, 1, arg->size() - 2);
    } else {
        ret = *arg;
    }
    return true;
}

bool TagLine::GetArgBool(int argc, bool& ret) const {
    ret = false;
    const std::string* arg = FindArg(argc);
    if (arg == nullptr) return false;
    // The words come first, so "No" reads false although 'N' alone would too, and "no" is taken
    // although a lower-case 'n' alone is not.
    if (EqualsNoCase(*arg, "TRUE") || EqualsNoCase(*arg, "YES")) {
        ret = true;
        return true;
    }
    // The result says that the word was understood; ret is already false.
    if (EqualsNoCase(*arg, "FALSE") || EqualsNoCase(*arg, "NO")) return true;
    if (arg->empty()) return false;
    const char first = arg->front();
    // Only the first character counts from here on, so "10" reads true.
    if (first == '1' || first == 'Y') {
        ret = true;
        return true;
    }
    return first == '0' || first == 'N';
}

bool TagLine::GetArgInt(int argc, std::int32_t& ret) const {
    ret = 0;
    const std::string* arg = FindArg(argc);
    // False covers both a missing argument and text that ParseInt32 refuses; the null test must
    // come first because the text is dereferenced.
    return arg != nullptr && TagNumbers::ParseInt32(*arg, ret);
}

bool TagLine::GetArgDword(int argc, std::uint32_t& ret) const {
    ret = 0;
    const std::string* arg = FindArg(argc);
    return arg != nullptr && TagNumbers::ParseUInt32(*arg, ret);
}

bool TagLine::GetArgInt64(int argc, std::int64_t& ret) const {
    ret = 0;
    const std::string* arg = FindArg(argc);
    return arg != nullptr && TagNumbers::ParseInt64(*arg, ret);
}

bool TagLine::GetArgFloat(int argc, float& ret) const {
    ret = 0.0f;
    const std::string* arg = FindArg(argc);
    return arg != nullptr && TagNumbers::ParseFloat(*arg, ret);
}

// Walks the text with one index, taking a run of float characters per component. For "(1, 2 3)"
// and a count of 2 it stores 1 and 2, then stops at the 3 instead of a bracket and returns
// READ_UNCLOSED, which the templates turn into a filled output with result false. `values` needs
// room for `count` floats.
TagLine::ListRead TagLine::ReadFloatList(int argc, float* values, int count) const {
    const std::string* arg = FindArg(argc);
    if (arg == nullptr) return ListRead::REFUSED;
    const std::string_view text = *arg;
    // A lone "(" both begins and ends with a bracket character, but not with a closing one.
    if (text.empty() || (text.front() != '(' && text.front() != '[') ||
        (text.back() != ')' && text.back() != ']')) {
        return ListRead::REFUSED;
    }
    // The last character is a closing bracket, which is neither a separator nor a float character,
    // so neither scan below can run past the end.
    std::size_t i = 1;
    for (int component = 0; component < count; ++component) {
        while (IsListSeparator(text[i]))
            ++i;
        const std::size_t start = i;
        while (IsFloatChar(static_cast<unsigned char>(text[i])))
            ++i;
        // No float character where a component should start: "[1 2]" read with a count of 3 stops
        // at the bracket, after two values were already written.
        if (i == start) return ListRead::REFUSED;
        float value = 0.0f;
        // A run of float characters that is not a number ("1-2", "1.5f") counts as 0.
        values[component] = TagNumbers::ParseFloat(text.substr(start, i - start), value) ? value : 0.0f;
    }
    // Separators before the bracket are allowed, so "[1 2 ]" still counts as closed.
    while (IsListSeparator(text[i]))
        ++i;
    return text[i] == ')' || text[i] == ']' ? ListRead::READ : ListRead::READ_UNCLOSED;
}

void TagLine::ScaleColor(float* values, bool bForceFloat) {
    if (bForceFloat) return;
    bool bytes = false;
    // One component above 1 marks the whole list as bytes, so all four are scaled together: 255
    // 128 0 255 becomes about 1, 0.502, 0, 1. A list with no component above 1 stays as it is.
    for (int i = 0; i < 4; ++i)
        bytes = bytes || values[i] > 1.0f;
    if (!bytes) return;
    constexpr float INV_255 = 0.003921569f;
    for (int i = 0; i < 4; ++i)
        values[i] *= INV_255;
}

bool TagLine::NormalizeQuaternion(float* values) {
    double lengthSquared = 0.0;
    for (int i = 0; i < 4; ++i)
        lengthSquared += static_cast<double>(values[i]) * values[i];
    // Written as a negated comparison so that a NaN sum is refused along with zero. The sum is a
    // double because squares of very large or very small floats would overflow or vanish in a
    // float. For 0 0 3 4 it is 25, giving 0 0 0.6 0.8.
    if (!(lengthSquared > 0.0)) return false;
    const double length = std::sqrt(lengthSquared);
    for (int i = 0; i < 4; ++i)
        values[i] = static_cast<float>(values[i] / length);
    return true;
}

void TagLine::AddTag(std::string_view tag, bool bAddQuotes) {
    if (!bAddQuotes) {
        m_tags.emplace_back(tag);
        return;
    }
    // The quotes become part of the stored argument: GetOrgArg returns them, GetArgString takes
    // them off.
    std::string quoted;
    quoted.reserve(tag.size() + 2);
    quoted.push_back('"');
    quoted.append(tag);
    quoted.push_back('"');
    m_tags.push_back(std::move(quoted));
}

void TagLine::AddTagInt(std::int32_t value) {
    std::string text;
    TagNumbers::AppendInt(text, value);
    m_tags.push_back(std::move(text));
}

void TagLine::AddTagDword(std::uint32_t value) {
    std::string text;
    TagNumbers::AppendUInt(text, value);
    m_tags.push_back(std::move(text));
}

void TagLine::AddTagBool(bool value) {
    m_tags.emplace_back(value ? "1" : "0");
}

void TagLine::AddTagFloat(float value) {
    std::string text;
    TagNumbers::AppendFloat(text, value);
    m_tags.push_back(std::move(text));
}

void TagLine::AddFloatList(std::initializer_list<float> values) {
    std::string text = "[";
    bool first = true;
    for (float value : values) {
        if (!first) text.push_back(' ');
        first = false;
        TagNumbers::AppendFloat(text, value);
    }
    text.push_back(']');
    m_tags.push_back(std::move(text));
}

void TagLine::AddIntList(std::span<const std::int32_t> vec, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text.push_back(' ');
        // The index is checked before the read, so a short span is padded: {7} with a count of 3
        // gives "[7 0 0]".
        TagNumbers::AppendInt(text, i < vec.size() ? vec[i] : 0);
    }
    text.push_back(']');
    m_tags.push_back(std::move(text));
}

void TagLine::AddTagInt2(std::span<const std::int32_t> vec) {
    AddIntList(vec, 2);
}
void TagLine::AddTagInt3(std::span<const std::int32_t> vec) {
    AddIntList(vec, 3);
}

} // namespace PW
