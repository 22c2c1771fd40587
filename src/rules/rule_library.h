#pragma once
// The rules of rule files that a program has loaded: each file is read and
// compiled once, when a rule of its name is first asked for (names compare
// ignoring case), from the built-in rules or else the first folder in a list
// that holds NAME.rule, and kept for as long as the library lives. Rules (LifeRule values) refer to
// the compiled rules that it owns, so the library must outlive every rule
// that came from it: in the runner, main's; in the saver, the effect's, which
// holds the colonies and their pattern sequence; on the Rules page, the page's.
// The library reaches files through a RuleFileAccess, so that it stays free
// of any system's calls.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/text_scan.h"
#include "rules/compiled_rule.h"
#include "rules/named_rules.h"

class RuleFileAccess {
public:
    // The names of the files in the folder, without the folder; none when it cannot be listed.
    virtual std::vector<std::string> filesIn(const std::string& folder) const = 0;
    // The file's bytes, up to maxRuleFileBytes + 1 of them (so that a larger
    // file shows); false when it cannot be read.
    virtual bool read(const std::string& path, std::string& text) const = 0;

protected:
    ~RuleFileAccess() = default;
};

// The folder and name as one path, with the folder's own separator.
std::string joinedPath(const std::string& folder, const std::string& name);
// Where a pattern file's rule is looked for: beside it, in the Rules folder
// beside it, then in userFolder (unless it is empty).
std::vector<std::string> ruleFoldersFor(const std::string& patternPath, const std::string& userFolder);
// Where the user's own rule, named on its own, is looked for after the built-in
// rules: in userFolder, unless it is empty.
std::vector<std::string> userRuleFolders(const std::string& userFolder);

class RuleLibrary {
public:
    explicit RuleLibrary(const RuleFileAccess& files) : files_(files) {}
    RuleLibrary(const RuleLibrary&) = delete;
    RuleLibrary& operator=(const RuleLibrary&) = delete;

    // The rule of this name loaded before, or null.
    const CompiledRule* loaded(TextSpan name) const;
    // The rule of this name: loaded before, built in (see builtin_rules.h),
    // or else from the first of the folders that holds its file. Refused with the reason: a file that cannot
    // be used (its line), or none found ("The rule Foo was not found (looked
    // in A, B and C).", or, without folders, that it is not built in).
    RuleParse find(TextSpan name, const std::vector<std::string>& folders);
    // The rule of this name from the text of its file, read elsewhere (from
    // an archive, say; source names it in messages).
    RuleParse fromText(TextSpan name, const std::string& source, const std::string& text);
    size_t size() const { return rules_.size(); }

private:
    RuleParse load(TextSpan name, const std::string& folder, const std::string& file);

    const RuleFileAccess& files_;
    std::vector<std::unique_ptr<CompiledRule>> rules_;
};

// Rule names looked up in a library's folders, for parseRule.
class RuleSearch final : public RuleNames {
public:
    RuleSearch(RuleLibrary& library, std::vector<std::string> folders)
        : library_(library), folders_(std::move(folders)) {}
    RuleParse ruleNamed(TextSpan name) override { return library_.find(name, folders_); }

private:
    RuleLibrary& library_;
    std::vector<std::string> folders_;
};
