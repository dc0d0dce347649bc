#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace uidriver {

// One line of a driver script: a command word and its arguments, with its line number.
struct ScriptStep {
    int line = 0;
    std::string command;
    std::vector<std::string> args;
    // The line as written, for messages.
    std::string text;
};

// A driver script: one step a line, words separated by blanks, texts with blanks or quotes in
// double quotes (\" and \\ inside), '#' starts a comment outside quotes, blank lines are skipped.
class Script {
public:
    // Null with `error` ("<line>: <reason>") when a line cannot be read.
    static std::optional<Script> parse(const std::string& text, std::string* error);
    // Null with `error` ("<file>:<line>: <reason>", or why the file cannot be read).
    static std::optional<Script> load(const std::filesystem::path& path, std::string* error);

    const std::vector<ScriptStep>& steps() const { return m_steps; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

private:
    std::vector<ScriptStep> m_steps;
    std::string m_name = "script";
};

} // namespace uidriver
