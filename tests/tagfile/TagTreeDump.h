// Test helper: a one-line picture of a tag tree, e.g. Root<attr>{LINE(a|b) Sub{}}.
#pragma once

#include <string>

#include "tagfile/TagDir.h"

namespace tagtest {

// Appends a directory to the string in node order and calls itself for each subdirectory, so the
// picture keeps the nesting and the mix of lines and directories; Dump starts it with an empty
// string. Text is not escaped, so a token holding '|' looks like two.
inline void DumpDir(const PW::TagDir& dir, std::string& out) {
    out += dir.m_name;
    // A missing attribute prints nothing, while an empty one prints <>.
    if (dir.m_attribute) out += "<" + *dir.m_attribute + ">";
    out += "{";
    bool first = true;
    for (const PW::TagNode* node : dir.GetNodes()) {
        if (!first) out += " ";
        first = false;
        if (node->GetType() == PW::TYPE_TAGDIR) {
            DumpDir(*static_cast<const PW::TagDir*>(node), out);
            continue;
        }
        // Whatever is not a directory is taken as a TagLine without a check, so a new node type
        // would need its own branch above.
        const auto* line = static_cast<const PW::TagLine*>(node);
        out += line->m_name + "(";
        for (std::size_t i = 0; i < line->m_tags.size(); ++i)
            out += (i > 0 ? "|" : "") + line->m_tags[i];
        out += ")";
    }
    out += "}";
}

inline std::string Dump(const PW::TagDir& dir) {
    std::string out;
    DumpDir(dir, out);
    return out;
}

} // namespace tagtest
