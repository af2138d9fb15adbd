// A tag line: a name and its argument tokens, with typed readers and writers for the arguments.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tagfile/TagNode.h"

namespace PW {

// The vector readers and writers take any type with float-assignable x, y (z, w) members, so the
// game passes its own Vec2 / Vec3 / Rgba / Quat without this library depending on a math library.
template <typename V>
concept TagVector2Like = requires(V v, float f) {
    v.x = f;
    v.y = f;
};
template <typename V>
concept TagVector3Like = TagVector2Like<V> && requires(V v, float f) {
    v.z = f;
};
template <typename V>
concept TagVector4Like = TagVector3Like<V> && requires(V v, float f) {
    v.w = f;
};

class TagLine : public TagNode {
public:
    explicit TagLine(std::string name = {}) : TagNode(TYPE_TAGLINE, std::move(name)) {}

    /// The arguments as stored: quoted tokens without their quotes, bracket groups with their
    /// brackets, or the text a writer produced.
    std::vector<std::string> m_tags;

    /// Empties the arguments and the name, then fills both from `line`'s tokens. False (and left
    /// empty) when the line holds no token.
    bool ParseFromLine(std::string_view line);
    /// Empties the arguments; the name stays.
    void Clear() { m_tags.clear(); }

    /// The name, then each argument after one space, exactly as stored. Arguments that lost their
    /// quotes or hold whitespace do not read back the same; ToText writes a form that does.
    void ToString(std::string& outStr) const;
    /// The line as tag text that tokenizes back to the same name and arguments. False when no
    /// such text exists (a token holding a line break, or a name beginning with '}' that holds
    /// both kinds of quote); the text is then written as well as it can be.
    bool ToText(std::string& out) const;

    // --- Readers ---------------------------------------------------------------------------------
    // Each sets its output to the preset first and gives false, without more, for an index that is
    // negative or past the last argument.

    /// The stored argument unchanged; the empty string for an index out of range.
    const std::string& GetOrgArg(int argc) const;
    /// Any argument; one of two or more characters wrapped in double quotes loses them.
    bool GetArgString(int argc, std::string& ret) const;
    /// "TRUE"/"YES" (any case) or a leading '1'/'Y' read true; "FALSE"/"NO" (any case) or a leading
    /// '0'/'N' read false; anything else gives false.
    bool GetArgBool(int argc, bool& ret) const;
    bool GetArgInt(int argc, std::int32_t& ret) const;
    bool GetArgDword(int argc, std::uint32_t& ret) const;
    bool GetArgInt64(int argc, std::int64_t& ret) const;
    bool GetArgFloat(int argc, float& ret) const;

    /// A bracketed list "(x y)" or "[x, y]". With more components than wanted the output is set
    /// and the result is still false.
    template <TagVector2Like V> bool GetArgVector2(int argc, V& ret) const;
    template <TagVector3Like V> bool GetArgVector3(int argc, V& ret) const;
    /// Four components r, g, b, a; preset white. Unless `bForceFloat`, a list with any component
    /// above 1 is taken as 0..255 and scaled by 1/255.
    template <TagVector4Like V> bool GetArgColor(int argc, V& ret, bool bForceFloat = false) const;
    template <TagVector4Like V> bool GetArgRawFloatColor(int argc, V& ret) const {
        return GetArgColor(argc, ret, false);
    }
    /// Four components x, y, z, w; preset identity. `bNormalized` scales to unit length; a list of
    /// four zeros cannot be normalised and gives the identity with result false.
    template <TagVector4Like V> bool GetArgQuaternion(int argc, V& ret, bool bNormalized = false) const;

    // --- Writers: each appends one argument ------------------------------------------------------

    void AddTag(std::string_view tag, bool bAddQuotes = false);
    void AddTagInt(std::int32_t value);
    void AddTagDword(std::uint32_t value);
    void AddTagBool(bool value);
    void AddTagFloat(float value);
    template <TagVector2Like V> void AddTagVector2(const V& vec) {
        AddFloatList({static_cast<float>(vec.x), static_cast<float>(vec.y)});
    }
    template <TagVector3Like V> void AddTagVector3(const V& vec) {
        AddFloatList({static_cast<float>(vec.x), static_cast<float>(vec.y), static_cast<float>(vec.z)});
    }
    template <TagVector4Like V> void AddTagColor(const V& color) {
        AddFloatList({static_cast<float>(color.x), static_cast<float>(color.y), static_cast<float>(color.z),
                      static_cast<float>(color.w)});
    }
    template <TagVector4Like V> void AddTagQuaternion(const V& quat) {
        AddFloatList({static_cast<float>(quat.x), static_cast<float>(quat.y), static_cast<float>(quat.z),
                      static_cast<float>(quat.w)});
    }
    /// "[a b]" from the first two values; values the array lacks are written as 0.
    void AddTagInt2(std::span<const std::int32_t> vec);
    /// "[a b c]" from the first three values; values the array lacks are written as 0.
    void AddTagInt3(std::span<const std::int32_t> vec);

private:
    friend class TagDir;

    /// Name from the first token, arguments from the rest (at least one token).
    void SetFromTokens(std::span<const std::string_view> tokens);

    enum class ListRead { REFUSED, READ_UNCLOSED, READ };

    const std::string* FindArg(int argc) const;
    /// Reads `count` floats from a bracketed list; REFUSED leaves `values` undefined.
    ListRead ReadFloatList(int argc, float* values, int count) const;
    static void ScaleColor(float* values, bool bForceFloat);
    static bool NormalizeQuaternion(float* values);
    void AddFloatList(std::initializer_list<float> values);
    void AddIntList(std::span<const std::int32_t> vec, std::size_t count);
};

template <TagVector2Like V> bool TagLine::GetArgVector2(int argc, V& ret) const {
    ret.x = 0.0f;
    ret.y = 0.0f;
    float values[2];
    const ListRead read = ReadFloatList(argc, values, 2);
    if (read == ListRead::REFUSED) return false;
    ret.x = values[0];
    ret.y = values[1];
    return read == ListRead::READ;
}

template <TagVector3Like V> bool TagLine::GetArgVector3(int argc, V& ret) const {
    ret.x = 0.0f;
    ret.y = 0.0f;
    ret.z = 0.0f;
    float values[3];
    const ListRead read = ReadFloatList(argc, values, 3);
    if (read == ListRead::REFUSED) return false;
    ret.x = values[0];
    ret.y = values[1];
    ret.z = values[2];
    return read == ListRead::READ;
}

template <TagVector4Like V> bool TagLine::GetArgColor(int argc, V& ret, bool bForceFloat) const {
    ret.x = 1.0f;
    ret.y = 1.0f;
    ret.z = 1.0f;
    ret.w = 1.0f;
    float values[4];
    const ListRead read = ReadFloatList(argc, values, 4);
    if (read == ListRead::REFUSED) return false;
    ScaleColor(values, bForceFloat);
    ret.x = values[0];
    ret.y = values[1];
    ret.z = values[2];
    ret.w = values[3];
    return read == ListRead::READ;
}

template <TagVector4Like V> bool TagLine::GetArgQuaternion(int argc, V& ret, bool bNormalized) const {
    ret.x = 0.0f;
    ret.y = 0.0f;
    ret.z = 0.0f;
    ret.w = 1.0f;
    float values[4];
    const ListRead read = ReadFloatList(argc, values, 4);
    if (read == ListRead::REFUSED) return false;
    if (bNormalized && !NormalizeQuaternion(values)) return false;
    ret.x = values[0];
    ret.y = values[1];
    ret.z = values[2];
    ret.w = values[3];
    return read == ListRead::READ;
}

} // namespace PW
