// Writes tag trees back to tag text that reads back as the same tree.
#pragma once

#include <string>
#include <string_view>

namespace PW {

class TagDir;
class TagLine;

/// Each token is written in the first form that the tokenizer reads back as exactly that token:
/// bare, as a bracket group, in double quotes, in apostrophes. A form is only taken if the comment
/// cut ("//" or "#" outside double quotes, where every double quote on the line so far counts)
/// leaves it whole. Every form of a token holds the same number of double quotes, so the choice
/// made for one token never takes a form away from the tokens after it.
class TagTextWriter {
public:
    /// One line without line break. False when some token has no faithful form.
    static bool AppendLine(std::string& out, const TagLine& line);
    /// The directory with its whole subtree, one tab of indentation per level (at most 32),
    /// "\n" line ends.
    /// False when some name or token has no faithful form (the text is still written).
    static bool AppendDir(std::string& out, const TagDir& dir);

    /// Appends `token`; `inQuotes` carries the double-quote state of the line from token to token.
    /// `first`/`last` say where the token stands on its line.
    static bool AppendToken(std::string& out, std::string_view token, bool first, bool last, bool& inQuotes);
};

} // namespace PW
