/*
 * Holds the faults set per path and applies one in two steps: before the normal answer exists and
 * after it is made. faultFor picks the fault for an exact path or, failing that, for the longest
 * matching "prefix*". answerBefore runs the delay and the faults that end a request. reshapeAfter
 * changes the status, content type and body of the finished answer and may make it trickle out.
 * One mutex guards the fault map and the interrupted flag, and every delay waits on the condition
 * variable, so interruptDelays wakes all waiting requests at once until allowDelays clears the
 * flag.
 */
#include "tools/content-server/FaultInjector.h"

#include "tools/content-server/ConnectionCloser.h"
#include "tools/content-server/FaultyPictures.h"
#include "tools/content-server/HostileArticle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>

namespace contentserver {

namespace {

// A marker put into strings before serialising and swapped afterwards for the raw characters,
// because the JSON writer would escape them.
const char kPlaceholder[] = "@@lumeko-control@@";

// C0 controls (NUL included), DEL, a C1 control, and the format characters ZERO WIDTH SPACE,
// LEFT-TO-RIGHT MARK and ZERO WIDTH NO-BREAK SPACE.
const std::string kControlCharacters = std::string("\x00\x01\t\n\r\x1f\x7f", 7) + "\u0085\u200b\u200e\ufeff";

const char kNotJsonBody[] = "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";

// Long enough that no client waits it out; a stopping server ends it at once.
constexpr double kStallSeconds = 3600;
// A trickling body goes out in this many pieces a second.
constexpr double kPiecesPerSecond = 10;

std::string nestedArrays(int depth)
{
    // For example, depth 3 gives "[[[]]]", valid JSON of 2 × depth bytes.
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

std::string hugeJsonArray(std::size_t bytes)
{
    // Appends whole elements until the size is reached, so the text can exceed bytes by up to one
    // element plus the closing "0]", which makes the trailing comma valid.
    const std::string element = "\"lumeko filler text, repeated to make the answer huge\",";
    std::string text = "[";
    text.reserve(bytes + element.size() + 2);
    while (text.size() < bytes)
        text += element;
    text += "0]";
    return text;
}

const std::string* pictureOf(Fault::Picture picture)
{
    switch (picture) {
    case Fault::Picture::Normal: return nullptr;
    case Fault::Picture::Huge: return &FaultyPictures::huge();
    case Fault::Picture::Bomb: return &FaultyPictures::bomb();
    case Fault::Picture::Garbage: return &FaultyPictures::garbage();
    case Fault::Picture::PhotoPng: return &FaultyPictures::photoPng();
    }
    return nullptr;
}

void pointURLs(nlohmann::ordered_json& value, const std::string& url)
{
    if (!value.is_structured())
        return;
    // Only string members named "url" inside objects change; arrays are walked, but the object
    // check keeps their index keys from ever matching.
    for (auto& [key, member] : value.items()) {
        if (value.is_object() && key == "url" && member.is_string())
            member = url;
        else
            pointURLs(member, url);
    }
}

void markStrings(nlohmann::ordered_json& value)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Insert after the first whole character, so a UTF-8 sequence is never split.
        std::size_t cut = text.empty() ? 0 : 1;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            ++cut;
        value = text.substr(0, cut) + kPlaceholder + text.substr(cut);
    } else if (value.is_structured()) {
        for (auto& element : value)
            markStrings(element);
    }
}

void setContentType(httplib::Response& response, const std::string& type)
{
    // Erased first because set_header adds another header rather than replacing one.
    response.headers.erase("Content-Type");
    response.set_header("Content-Type", type);
}

} // namespace

void FaultInjector::setFault(const std::string& path, Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[path] = std::move(fault);
}

void FaultInjector::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> FaultInjector::faultFor(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    // An exact entry wins over any prefix.
    if (auto found = m_faults.find(path); found != m_faults.end())
        return found->second;
    // Else the longest "prefix*" that begins the path.
    const Fault* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [key, fault] : m_faults) {
        if (key.empty() || key.back() != '*')
            continue;
        std::size_t length = key.size() - 1;
        if (length >= bestLength && path.compare(0, length, key, 0, length) == 0) {
            best = &fault;
            bestLength = length;
        }
    }
    if (!best)
        return std::nullopt;
    // Returned as a copy, so the caller holds nothing inside the map once the lock is released.
    return *best;
}

bool FaultInjector::answerBefore(const Fault& fault, const httplib::Request& request, httplib::Response& response,
    const std::string& baseURL)
{
    // A delay cut short by interruptDelays still goes on to the rest of the fault.
    if (fault.delaySeconds > 0)
        delay(fault.delaySeconds);
    if (fault.stall) {
        // Ends early only through interruptDelays; the connection is then shut down without an
        // answer.
        delay(kStallSeconds);
        ConnectionCloser::closeWithoutAnswer(request);
        return true;
    }
    // When the connection cannot be found, the request falls through to a redirect or the normal
    // answer.
    if (fault.dropConnection && ConnectionCloser::closeWithoutAnswer(request))
        return true;
    if (!fault.redirectTo.empty()) {
        bool relative = fault.redirectTo.front() == '/';
        // A 3xx status set in the fault is used for the redirect, and any other gives 302; a
        // target starting with '/' is made absolute with the base URL.
        response.status = fault.status >= 300 && fault.status < 400 ? fault.status : 302;
        response.set_header("Location", relative ? baseURL + fault.redirectTo : fault.redirectTo);
        return true;
    }
    return false;
}

void FaultInjector::reshapeAfter(const Fault& fault, httplib::Response& response)
{
    if (fault.status != 0)
        response.status = fault.status;
    if (!fault.contentType.empty())
        setContentType(response, fault.contentType);
    replaceBody(fault, response);
    if (fault.bytesPerSecond > 0)
        trickle(fault.bytesPerSecond, response);
}

void FaultInjector::replaceBody(const Fault& fault, httplib::Response& response)
{
    // The whole-body replacements are tried in a fixed order, and the first that applies wins;
    // only when none does are control characters, the url and the body kind applied, in that
    // order.
    if (!fault.replaceBody.empty()) {
        response.body = fault.replaceBody;
        return;
    }
    if (fault.nestedDepth > 0) {
        response.body = nestedArrays(fault.nestedDepth);
        return;
    }
    if (fault.hugeJsonBytes > 0) {
        response.body = hugeJsonArray(fault.hugeJsonBytes);
        return;
    }
    if (fault.article != Fault::Article::Normal) {
        response.body = HostileArticle::html(fault.article, fault.articleCount);
        return;
    }
    if (const std::string* picture = pictureOf(fault.picture)) {
        response.body = *picture;
        return;
    }
    if (fault.controlCharacters)
        response.body = withControlCharacters(response.body);
    if (!fault.url.empty())
        response.body = withURL(response.body, fault.url);
    switch (fault.body) {
    case Fault::Body::Normal: break;
    // For example, a 101-byte body keeps its first 50 bytes.
    case Fault::Body::Truncated: response.body.resize(response.body.size() / 2); break;
    case Fault::Body::NotJson: response.body = kNotJsonBody; break;
    case Fault::Body::Empty: response.body.clear(); break;
    case Fault::Body::Blank: response.body = " "; break;
    }
}

void FaultInjector::trickle(double bytesPerSecond, httplib::Response& response)
{
    // The body moves into a shared string owned by the provider, because the provider runs after
    // this call has returned.
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    std::string type = response.get_header_value("Content-Type");
    response.headers.erase("Content-Type");
    // At 100 bytes per second the pieces are 10 bytes, one every tenth of a second; rates under 10
    // still send one byte per piece.
    std::size_t piece = std::max<std::size_t>(1, static_cast<std::size_t>(bytesPerSecond / kPiecesPerSecond));
    response.set_content_provider(body->size(), type.c_str(),
        [this, body, piece](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // Returning false ends the transfer once a stopping server interrupts delays.
            if (!delay(1 / kPiecesPerSecond))
                return false;
            // Writes at most one piece from the offset the library asks for; the library calls
            // again for the rest.
            return sink.write(body->data() + offset, std::min(piece, length));
        });
}

std::string FaultInjector::withURL(const std::string& body, const std::string& url)
{
    // Parses without throwing; a body that is not JSON comes back unchanged.
    auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (json.is_discarded())
        return body;
    pointURLs(json, url);
    // ordered_json keeps the members in their original order, but the dump is compact, so spacing
    // may differ from the normal answer.
    return json.dump();
}

std::string FaultInjector::withControlCharacters(const std::string& body)
{
    auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (json.is_discarded())
        return body;
    markStrings(json);
    std::string text = json.dump();
    std::string result;
    std::size_t start = 0;
    const std::size_t length = sizeof kPlaceholder - 1;
    // Each marker is replaced by the whole set of control characters; "ab" marked after "a"
    // becomes "a", the characters, then "b".
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, start)) {
        result.append(text, start, at - start);
        result += kControlCharacters;
        start = at + length;
    }
    result.append(text, start, std::string::npos);
    return result;
}

bool FaultInjector::delay(double seconds)
{
    std::unique_lock lock(m_mutex);
    // True when the full time passed. False when interrupted, and false at once when the flag is
    // already set, because the predicate is checked before waiting.
    return !m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_interrupted; });
}

void FaultInjector::interruptDelays()
{
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    // Notifies after the lock is released, so that woken waiters can take the mutex at once.
    m_wake.notify_all();
}

void FaultInjector::allowDelays()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = false;
}

} // namespace contentserver
