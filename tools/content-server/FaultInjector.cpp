#include "tools/content-server/FaultInjector.h"

#include "tools/content-server/ConnectionCloser.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace contentserver {

namespace {

const char kPlaceholder[] = "@@lumeko-control@@";

// C0 controls (NUL included), DEL, a C1 control, and the format characters ZERO WIDTH SPACE,
// LEFT-TO-RIGHT MARK and ZERO WIDTH NO-BREAK SPACE.
const std::string kControlCharacters = std::string("\x00\x01\t\n\r\x1f\x7f", 7) + "\u0085\u200b\u200e\ufeff";

const char kNotJsonBody[] = "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";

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
    auto found = m_faults.find(path);
    if (found == m_faults.end())
        return std::nullopt;
    return found->second;
}

bool FaultInjector::answerBefore(const Fault& fault, const httplib::Request& request, httplib::Response& response,
    const std::string& baseURL)
{
    if (fault.delaySeconds > 0)
        delay(fault.delaySeconds);
    if (fault.dropConnection && ConnectionCloser::closeWithoutAnswer(request))
        return true;
    if (!fault.redirectTo.empty()) {
        bool relative = fault.redirectTo.front() == '/';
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
    if (!fault.replaceBody.empty()) {
        response.body = fault.replaceBody;
        return;
    }
    if (fault.controlCharacters)
        response.body = withControlCharacters(response.body);
    switch (fault.body) {
    case Fault::Body::Normal: break;
    case Fault::Body::Truncated: response.body.resize(response.body.size() / 2); break;
    case Fault::Body::NotJson: response.body = kNotJsonBody; break;
    case Fault::Body::Empty: response.body.clear(); break;
    case Fault::Body::Blank: response.body = " "; break;
    }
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
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, start)) {
        result.append(text, start, at - start);
        result += kControlCharacters;
        start = at + length;
    }
    result.append(text, start, std::string::npos);
    return result;
}

void FaultInjector::delay(double seconds)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_interrupted; });
}

void FaultInjector::interruptDelays()
{
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_wake.notify_all();
}

void FaultInjector::allowDelays()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = false;
}

} // namespace contentserver
