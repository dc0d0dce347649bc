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
    // The file it was written in, when it came from an included file.
    std::string file;
};

// A driver script: one step a line, words separated by blanks, texts with blanks or quotes in
// double quotes (\" and \\ inside), '#' starts a comment outside quotes, blank lines are skipped.
// In a loaded file, `include "FILE"` stands for the steps of FILE (relative to the including
// file's folder), so that scripts share their common openings.
class Script {
public:
    static constexpr const char* kIncludeCommand = "include";
    // Files included within included files, at most this deep (a file that includes itself).
    static constexpr int kMaxIncludeDepth = 8;

    // Null with `error` ("<line>: <reason>") when a line cannot be read.
    static std::optional<Script> parse(const std::string& text, std::string* error);
    // Null with `error` ("<file>:<line>: <reason>", or why the file cannot be read).
    static std::optional<Script> load(const std::filesystem::path& path, std::string* error);

    const std::vector<ScriptStep>& steps() const { return m_steps; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // Where a step was written, for messages: "<file>:<line>".
    std::string placeOf(const ScriptStep& step) const;

private:
    static std::optional<Script> load(const std::filesystem::path& path, int depth, std::string* error);
    // Puts the steps of the included files in place of the include lines.
    bool expandIncludes(const std::filesystem::path& folder, int depth, std::string* error);

    std::vector<ScriptStep> m_steps;
    std::string m_name = "script";
};

} // namespace uidriver
