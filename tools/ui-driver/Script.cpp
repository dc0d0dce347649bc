/*
 * Turns script text into steps and loaded files into one flat step list. parse splits each line
 * with splitWords and keeps the raw line. load reads a file, parses it and stamps each step with
 * the file name; expandIncludes then puts the steps of each included file, loaded recursively with
 * a depth count, in place of the include line. Each level adds its own place prefix to errors.
 */
#include "tools/ui-driver/Script.h"

#include <fstream>
#include <sstream>

namespace uidriver {

namespace {

// Splits one line into words; false with `error` on an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Blanks, tabs and carriage returns separate words, so files with CRLF endings split
        // cleanly.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // '#' ends the line only where a word would start; inside an unquoted word, as in a#b, it
        // is kept.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A quoted "" yields an empty word, so empty arguments survive.
        words.push_back(std::move(word));
    }
    return true;
}

} // namespace

std::optional<Script> Script::parse(const std::string& text, std::string* error)
{
    Script script;
    std::istringstream in(text);
    std::string line;
    // Lines are counted from 1 including blank and comment lines, so numbers match the file.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        std::string reason;
        if (!splitWords(line, words, reason)) {
            if (error) *error = std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        // Blank and comment-only lines produce no step.
        if (words.empty()) continue;
        ScriptStep step;
        step.line = number;
        step.command = words.front();
        step.args.assign(words.begin() + 1, words.end());
        // The whole line, comment included, is kept for messages.
        step.text = line;
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

std::optional<Script> Script::load(const std::filesystem::path& path, std::string* error)
{
    return load(path, 0, error);
}

std::optional<Script> Script::load(const std::filesystem::path& path, int depth, std::string* error)
{
    // Binary mode keeps \r bytes, which splitWords treats as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    auto script = parse(text.str(), &reason);
    if (!script) {
        // parse's reason already begins with the line number, giving "name:line: reason".
        if (error) *error = path.filename().string() + ":" + reason;
        return std::nullopt;
    }
    script->setName(path.filename().string());
    // Stamped before expansion, so only this file's own steps take its name; included steps keep
    // the name stamped in their own load.
    for (auto& step : script->m_steps) step.file = script->name();
    if (!script->expandIncludes(path.parent_path(), depth, error)) return std::nullopt;
    return script;
}

bool Script::expandIncludes(const std::filesystem::path& folder, int depth, std::string* error)
{
    std::vector<ScriptStep> steps;
    // Builds a new list and moves each step out of m_steps, which is replaced only on success.
    for (auto& step : m_steps) {
        if (step.command != kIncludeCommand) {
            steps.push_back(std::move(step));
            continue;
        }
        std::string reason;
        if (step.args.size() != 1) {
            reason = "include needs one file";
        } else if (depth >= kMaxIncludeDepth) {
            reason = "includes nested deeper than " + std::to_string(kMaxIncludeDepth);
        } else if (auto included = load(folder / step.args[0], depth + 1, &reason)) {
            for (auto& inner : included->m_steps) steps.push_back(std::move(inner));
            continue;
        }
        // Messages chain, as in "main.txt:3: inner.txt:5: unterminated quoted text".
        if (error) *error = placeOf(step) + ": " + reason;
        return false;
    }
    m_steps = std::move(steps);
    return true;
}

std::string Script::placeOf(const ScriptStep& step) const
{
    // Steps from parse alone carry no file, so the script's name, "script" unless set, is used
    // instead.
    return (step.file.empty() ? m_name : step.file) + ":" + std::to_string(step.line);
}

} // namespace uidriver
