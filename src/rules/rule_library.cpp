#include "rules/rule_library.h"

#include <cstdio>

#include "rules/builtin_rules.h"
#include "rules/notation_basics.h"
#include "rules/rule_file.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return equalsIgnoringCase({a.data(), a.size()}, b.c_str());
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& folders) {
    std::string list;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) list += i + 1 == folders.size() ? " and " : ", ";
        list += folders[i];
    }
    return list;
}

}  // namespace

std::string joinedPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (isSeparator(folder.back())) return folder + name;
    return folder + (folder.find('\\') != std::string::npos ? '\\' : '/') + name;
}

std::vector<std::string> ruleFoldersFor(const std::string& patternPath, const std::string& userFolder) {
    size_t end = patternPath.size();
    while (end > 0 && !isSeparator(patternPath[end - 1])) --end;
    const std::string beside = end == 0 ? "." : patternPath.substr(0, end > 1 ? end - 1 : end);
    std::vector<std::string> folders = {beside, joinedPath(beside, "Rules")};
    if (!userFolder.empty()) folders.push_back(userFolder);
    return folders;
}

std::vector<std::string> userRuleFolders(const std::string& userFolder) {
    if (userFolder.empty()) return {};
    return {userFolder};
}

const CompiledRule* RuleLibrary::loaded(TextSpan name) const {
    for (const std::unique_ptr<CompiledRule>& rule : rules_)
        if (equalsIgnoringCase(name, rule->name().c_str())) return rule.get();
    return nullptr;
}

RuleParse RuleLibrary::find(TextSpan name, const std::vector<std::string>& folders) {
    if (const CompiledRule* rule = loaded(name)) return {true, rule->rule(), {}};
    if (const BuiltinRule* builtin = builtinRule(name))
        return fromText(name, std::string("The built-in ") + builtin->name + ".rule", builtin->text);
    const std::string wanted = std::string(name.text, name.length) + ".rule";
    for (const std::string& folder : folders)
        for (const std::string& file : files_.filesIn(folder))
            if (sameIgnoringCase(file, wanted)) return load(name, folder, file);
    if (folders.empty())
        return notationBasics::refused("The rule %.*s is not built in, and no folder was given to look in.",
                                       int(name.length), name.text);
    return notationBasics::refused("The rule %.*s was not found (looked in %s).", int(name.length), name.text,
                                   listed(folders).c_str());
}

RuleParse RuleLibrary::load(TextSpan name, const std::string& folder, const std::string& file) {
    const std::string path = joinedPath(folder, file);
    std::string text;
    if (!files_.read(path, text)) return notationBasics::refused("%s cannot be read.", path.c_str());
    return fromText(name, path, text);
}

RuleParse RuleLibrary::fromText(TextSpan name, const std::string& source, const std::string& text) {
    if (text.size() > maxRuleFileBytes)
        return notationBasics::refused("%s is larger than %d MB.", source.c_str(), int(maxRuleFileBytes >> 20));
    std::unique_ptr<CompiledRule> rule;
    const RuleFileRead read = readRuleFile(text.data(), text.size(), rule);
    if (!read.ok) return notationBasics::refused("%s: %s", source.c_str(), read.message);
    if (!equalsIgnoringCase(name, rule->name().c_str()))
        return notationBasics::refused("%s names its rule %s.", source.c_str(), rule->name().c_str());
    rules_.push_back(std::move(rule));
    return {true, rules_.back()->rule(), {}};
}
