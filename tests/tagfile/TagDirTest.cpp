// The tag tree: building and editing directories, lookups by name and path, walks and comparison.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tagfile/TagFile.h"
#include "tagfile/TagTreeDump.h"

namespace {

using tagtest::Dump;

// The dump shows lines and directories in one shared order of adding, a line as name(arguments)
// and a directory as name<attribute>{children}. AddLine and AddDir return plain pointers to
// children that stay owned by the tree.
TEST(TagDirEdit, AddLinesAndDirectoriesInOrder) {
    PW::TagDir root("Root");
    PW::TagLine* a = root.AddLine("A b c");
    PW::TagDir* sub = root.AddDir("Sub", "att");
    PW::TagLine* b = sub->AddLine("B");
    PW::TagDir* plain = root.AddDir("Plain");
    EXPECT_EQ(a->m_name, "A b c") << "the line string is a name, not parsed";
    EXPECT_TRUE(a->m_tags.empty());
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(b->GetParent(), sub);
    EXPECT_EQ(sub->GetParent(), &root);
    EXPECT_EQ(a->GetType(), PW::TYPE_TAGLINE);
    EXPECT_EQ(sub->GetType(), PW::TYPE_TAGDIR);
    EXPECT_EQ(sub->m_attribute, "att");
    // The attribute is optional, and one that was not given tests false here.
    EXPECT_FALSE(plain->m_attribute);
    EXPECT_EQ(Dump(root), "Root{A b c() Sub<att>{B()} Plain{}}");
}

// Both lines are named "L", so only the pointer tells which one has to go.
TEST(TagDirEdit, RemoveByIdentityKeepsTheOrderOfTheRest) {
    PW::TagDir root("Root");
    PW::TagLine* first = root.AddLine("L");
    root.AddDir("S1");
    PW::TagLine* second = root.AddLine("L");
    PW::TagDir* s2 = root.AddDir("S2");
    root.AddLine("M");

    // Ownership comes back to the caller, so `second` stays valid for as long as `removed` lives.
    std::unique_ptr<PW::TagLine> removed = root.RemoveLine(second);
    ASSERT_EQ(removed.get(), second);
    EXPECT_EQ(removed->GetParent(), nullptr);
    EXPECT_EQ(Dump(root), "Root{L() S1{} S2{} M()}");
    EXPECT_EQ(root.GetNextTag(first), nullptr) << "the removed line is no longer walked to";

    // The returned owner is a temporary: the directory is destroyed at the end of this statement,
    // and `s2` must not be used after it.
    EXPECT_EQ(root.RemoveDir(s2)->m_name, "S2");
    EXPECT_EQ(Dump(root), "Root{L() S1{} M()}");
    // Lookups after a removal still find the right neighbours.
    PW::TagLine* again = root.AddLine("l");
    // The new line is last, after "M", and spelled "l": the walk passes over other names and
    // ignores case.
    EXPECT_EQ(root.GetNextTag(first), again);
}

TEST(TagDirEdit, RemovingWhatIsNotAChildDoesNothing) {
    PW::TagDir root("Root");
    PW::TagDir* sub = root.AddDir("Sub");
    PW::TagLine* inner = sub->AddLine("X");
    PW::TagLine stray("X");
    // `inner` is a grandchild of `root`, and only direct children can be removed.
    EXPECT_EQ(root.RemoveLine(inner), nullptr);
    // Sharing a name with a line in the tree is not enough, as `stray` was never added to it.
    EXPECT_EQ(root.RemoveLine(&stray), nullptr);
    EXPECT_EQ(root.RemoveLine(nullptr), nullptr);
    EXPECT_EQ(sub->RemoveDir(sub), nullptr);
    EXPECT_EQ(root.RemoveDir(nullptr), nullptr);
    EXPECT_EQ(Dump(root), "Root{Sub{X()}}");
}

TEST(TagDirEdit, ClearEmptiesChildrenButKeepsNameAndAttribute) {
    PW::TagDir root("Root", "att");
    root.AddLine("A");
    root.AddDir("S")->AddDir("T");
    root.Clear();
    EXPECT_EQ(Dump(root), "Root<att>{}");
    EXPECT_TRUE(root.GetLines().empty());
    EXPECT_TRUE(root.GetDirs().empty());
}

// A destructor that called itself for each child would nest one call per level, 100001 for this
// chain with its root, and could exhaust the stack.
TEST(TagDirEdit, VeryDeepTreesAreFreedWithoutRecursion) {
    auto root = std::make_unique<PW::TagDir>("Root");
    PW::TagDir* dir = root.get();
    for (int i = 0; i < 100000; ++i)
        dir = dir->AddDir("D");
    dir->AddLine("Bottom");
    std::string text;
    EXPECT_TRUE(root->ToText(text)) << "writing is not recursive either";
    EXPECT_TRUE(root->IsSameTree(*root));
    root.reset();
}

// A result other than 0 marks the test as failed but does not end it, so the caller goes on with
// whatever the file then holds.
PW::TagFile LoadOrDie(const std::string& text) {
    PW::TagFile file;
    EXPECT_EQ(file.LoadFromData(text), 0);
    return file;
}

// GetTag("ANIM") passes over "anim 0" because the case differs. From there GetNextTag goes forward
// only and takes "Anim 2" and "anim 3" too, so the walk gives 1, 2, 3 and never comes back to 0.
TEST(TagDirLookup, GetTagCountsCaseAndGetNextTagDoesNot) {
    const PW::TagFile file = LoadOrDie("Root\n{\nanim 0\nANIM 1\nAnim 2\nother\nanim 3\n}\n");
    const PW::TagDir& root = file.GetRoot();
    const PW::TagLine* first = root.GetTag("ANIM");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOrgArg(0), "1");
    std::vector<std::string> walked;
    for (const PW::TagLine* line = first; line != nullptr; line = root.GetNextTag(line)) {
        walked.push_back(line->GetOrgArg(0));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(root.GetTag("Other"), nullptr);
    EXPECT_EQ(root.GetTag("missing"), nullptr);
    EXPECT_EQ(root.GetNextTag(nullptr), nullptr);
    EXPECT_EQ(file.GetNextTag(root.GetTag("anim")), root.GetTag("ANIM"));
}

TEST(TagDirLookup, WalkingEveryLineOfANameVisitsEachOnce) {
    std::string text = "Root\n{\n";
    for (int i = 0; i < 1000; ++i)
        text += (i % 3 == 0 ? "KEY " : "other ") + std::to_string(i) + "\n";
    text += "}\n";
    const PW::TagFile file = LoadOrDie(text);
    int count = 0;
    for (const PW::TagLine* line = file.GetTag("KEY"); line != nullptr; line = file.GetNextTag(line)) {
        EXPECT_EQ(line->m_name, "KEY");
        ++count;
    }
    // The multiples of 3 from 0 to 999 are 999 / 3 + 1 = 334.
    EXPECT_EQ(count, 334);
}

TEST(TagDirLookup, GetNextTagRefusesLinesOfOtherDirectories) {
    const PW::TagFile file = LoadOrDie("Root\n{\nA\nS\n{\nA\nA\n}\nA\n}\n");
    const PW::TagDir* sub = file.GetDir("S");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(file.GetRoot().GetNextTag(sub->GetTag("A")), nullptr);
    // The file's own GetNextTag stays in the directory that holds the line: it gives the second
    // "A" of "S", not the later "A" of the root.
    EXPECT_EQ(file.GetNextTag(sub->GetTag("A")), sub->GetLines()[1].get());
}

// An unset `attr` selects the GetDir overload without an attribute, which takes the first
// directory of that name whatever its attribute is.
struct DirCase {
    std::string path;
    std::optional<std::string> attr;
    std::string found; // the first line of the directory found, "" for none, "root" for the root
};

// Names and attributes are compared without case, so "A" finds the earlier "a", and "Y" finds "b
// y". Either slash separates the steps and one at the end is ignored, but the empty step in "a//b"
// matches nothing. An empty path means the root, whose attribute still has to match if one is
// given.
TEST(TagDirLookup, GetDirByPath) {
    const PW::TagFile file = LoadOrDie("Root top\n{\n"
                                       "a\n{\nWHO a1\nb x\n{\nWHO b1\n}\nb y\n{\nWHO b2\n}\n}\n"
                                       "A\n{\nWHO a2\nc\n{\nWHO c-in-a2\n}\n}\n"
                                       "ab\n{\nWHO ab\n}\n"
                                       "}\n");
    const DirCase cases[] = {
        {"a", std::nullopt, "a1"},
        {"A", std::nullopt, "a1"},
        {"a", std::string("x"), ""},
        {"a/b", std::nullopt, "b1"},
        {"a\\B", std::nullopt, "b1"},
        {"a/b", std::string("Y"), "b2"},
        {"a/b", std::string("z"), ""},
        {"a/", std::nullopt, "a1"},
        // Only the first "a" is entered; the second one's "c" is never found.
        {"a/c", std::nullopt, ""},
        {"ab", std::nullopt, "ab"},
        {"b", std::nullopt, ""},
        {"", std::nullopt, "root"},
        {"", std::string("TOP"), "root"},
        {"", std::string("other"), ""},
        {"a//b", std::nullopt, ""},
        {"missing/b", std::nullopt, ""},
    };
    for (const DirCase& c : cases) {
        const PW::TagDir* dir = c.attr ? file.GetDir(c.path, *c.attr) : file.GetDir(c.path);
        std::string found;
        // The root has no "WHO" line to read, so it is recognised by its address first.
        if (dir == &file.GetRoot()) {
            found = "root";
        } else if (dir != nullptr) {
            // Each directory below the root has a "WHO" line in the text above, so GetTag cannot
            // give null here; a directory added to the text needs one as well.
            found = dir->GetTag("WHO")->GetOrgArg(0);
        }
        EXPECT_EQ(found, c.found) << c.path << " attr " << c.attr.value_or("(none)");
    }
}

TEST(TagDirLookup, GetNextDirWalksSameNamedSiblings) {
    const PW::TagFile file =
        LoadOrDie("Root\n{\nS 1\n{\n}\nT\n{\n}\ns 2\n{\n}\nS 1\n{\nINNER\n{\n}\n}\nS\n{\n}\n}\n");
    const PW::TagDir& root = file.GetRoot();
    const PW::TagDir* first = file.GetDir("S");
    ASSERT_NE(first, nullptr);
    std::vector<std::string> walked;
    for (const PW::TagDir* dir = first; dir != nullptr; dir = file.GetNextDir(dir)) {
        walked.push_back(dir->m_attribute.value_or("-"));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"1", "2", "1", "-"}));
    // With an attribute given, the walk also passes over "s 2" and stops at the fourth directory,
    // the next one with attribute "1".
    EXPECT_EQ(root.GetNextDir(first, "1"), root.GetDirs()[3].get());
    EXPECT_EQ(root.GetNextDir(root.GetDirs()[3].get(), "1"), nullptr);
    EXPECT_EQ(root.GetNextDir(root.GetDirs()[3]->GetDirs()[0].get()), nullptr) << "not a child of root";
    EXPECT_EQ(file.GetNextDir(&root), nullptr) << "the root has no parent";
    EXPECT_EQ(file.GetNextDir(nullptr), nullptr);
}

// The last step of the path names a line and the steps before it name directories, so "x/z/y"
// enters "X", then "Z", and reads "y 2". "x/" leaves an empty line name and finds nothing, and "y"
// alone is looked for in the root only.
TEST(TagDirLookup, TagFileGetTagByPath) {
    const PW::TagFile file = LoadOrDie("Root\n{\nx 0\nX\n{\ny 1\nZ\n{\ny 2\n}\n}\n}\n");
    struct Case {
        std::string path;
        std::string arg; // "" for none
    };
    const Case cases[] = {
        {"x", "0"}, {"x/y", "1"}, {"X\\y", "1"}, {"x/z/y", "2"}, {"x/", ""}, {"", ""}, {"y", ""}, {"q/y", ""},
    };
    for (const Case& c : cases) {
        const PW::TagLine* line = file.GetTag(c.path);
        EXPECT_EQ(line != nullptr ? line->GetOrgArg(0) : "", c.arg) << c.path;
    }
}

// The variants change one thing each, in this order: the root's name, its attribute, an argument's
// value, the number of arguments, the order of a line and a directory, a nested line's name, and
// the directory that holds "M".
TEST(TagDirCompare, IsSameTreeSeesEveryDifference) {
    const std::string base = "R a\n{\nL 1 2\nS\n{\nM\n}\n}\n";
    const std::string others[] = {
        "Q a\n{\nL 1 2\nS\n{\nM\n}\n}\n", "R\n{\nL 1 2\nS\n{\nM\n}\n}\n",   "R a\n{\nL 1 3\nS\n{\nM\n}\n}\n",
        "R a\n{\nL 1\nS\n{\nM\n}\n}\n",   "R a\n{\nS\n{\nM\n}\nL 1 2\n}\n", "R a\n{\nL 1 2\nS\n{\nN\n}\n}\n",
        "R a\n{\nL 1 2\nS\n{\n}\nM\n}\n",
    };
    const PW::TagFile a = LoadOrDie(base);
    // The temporary file lives until the end of the full expression, so the reference to its root
    // is valid during the comparison.
    EXPECT_TRUE(a.GetRoot().IsSameTree(LoadOrDie(base).GetRoot()));
    for (const std::string& other : others)
        EXPECT_FALSE(a.GetRoot().IsSameTree(LoadOrDie(other).GetRoot())) << other;
}

} // namespace
