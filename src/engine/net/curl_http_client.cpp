/*
 * Sends HTTP requests through libcurl, all on one multi handle that the client owns. `Send` puts a
 * `Transfer` in its coroutine frame, which sets up an easy handle and attaches it, and then calls
 * `Advance` once a frame until that transfer has an outcome. `Advance` moves every attached
 * transfer on, so one request may record the end of another; `Transfer::Finish` finds the right
 * one through the pointer stored in its handle. The client must outlive its requests, as each
 * detaches itself from the multi handle when it ends.
 */
#include <cerrno>

#include <curl/curl.h>

#include "engine/core/no_copies.hpp"
#include "engine/core/text.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/shared_library.hpp"

namespace Engine {
namespace {

// 64 << 20 is 67,108,864 bytes. `OnBody` counts bytes after decompression, so a small compressed
// reply can reach the limit too.
constexpr std::size_t MaxReplySize = std::size_t{64} << 20;
constexpr long MaxRedirects = 5;

// libcurl's functions, loaded when the client is made: the library brings some twenty libraries of its own. The
// start-up makes the client while its logos stand still.
// clang-format off
#define CURL_FUNCTIONS(X)                                                                                             \
    X(GlobalInit, curl_global_init)                                                                                   \
    X(GlobalCleanup, curl_global_cleanup)                                                                             \
    X(MultiInit, curl_multi_init)                                                                                     \
    X(MultiCleanup, curl_multi_cleanup)                                                                               \
    X(MultiAddHandle, curl_multi_add_handle)                                                                          \
    X(MultiRemoveHandle, curl_multi_remove_handle)                                                                    \
    X(MultiPerform, curl_multi_perform)                                                                               \
    X(MultiWait, curl_multi_wait)                                                                                     \
    X(MultiInfoRead, curl_multi_info_read)                                                                            \
    X(EasyInit, curl_easy_init)                                                                                       \
    X(EasyCleanup, curl_easy_cleanup)                                                                                 \
    X(EasySetopt, curl_easy_setopt)                                                                                   \
    X(EasyGetinfo, curl_easy_getinfo)                                                                                 \
    X(EasyStrerror, curl_easy_strerror)                                                                               \
    X(EasyNextheader, curl_easy_nextheader)                                                                           \
    X(SlistAppend, curl_slist_append)                                                                                 \
    X(SlistFreeAll, curl_slist_free_all)
// clang-format on
SHARED_LIBRARY_FUNCTIONS(CurlLibrary, "libcurl.so.4", CURL_FUNCTIONS);
#undef CURL_FUNCTIONS

const CurlLibrary& Curl() {
    return CurlLibrary::Get();
}

// Joining name and value lets one search cover both. A line break in either would end the header
// early and start another one.
bool IsSafeHeader(const std::pair<std::string, std::string>& header) {
    return (header.first + header.second).find_first_of("\r\n") == std::string::npos;
}

/// One request, attached to the multi handle for as long as it lives.
class Transfer : private NoCopies {
public:
    Transfer(CURLM* multi, const HttpRequest& request) : multi(multi) {
        if (!easy) throw std::bad_alloc();
        // libcurl takes zero as no limit at all, so zero and negative values are replaced before
        // they reach it. The limit covers the whole transfer in seconds, not just connecting.
        const auto timeout = request.Timeout.count() > 0 ? request.Timeout : HttpRequest::DefaultTimeout;
        Set(CURLOPT_URL, request.Url.c_str());
        // Any other scheme, such as file:, makes the transfer fail.
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_TIMEOUT, static_cast<long>(timeout.count()));
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ACCEPT_ENCODING, "");
        // A redirect would carry the credentials elsewhere.
        const bool follows =
            (request.Method == "GET" || request.Method == "HEAD") && !DefaultHttpCredentials().Covers(request.Url);
        Set(CURLOPT_FOLLOWLOCATION, static_cast<long>(follows));
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        // libcurl keeps this bare address, here for `Finish` and below for `OnBody`, so the object
        // must stay where it was built.
        Set(CURLOPT_PRIVATE, this);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        // A proxy from the environment could not reach the local back end.
        if (request.Url.starts_with("http://127.0.0.1:")) Set(CURLOPT_PROXY, "");
        SetMethodAndBody(request);
        SetHeaders(request.Headers);
        // A handle that could not be attached never gets a completion message. Setting the outcome
        // here lets `Send` finish after one frame instead of waiting for ever.
        if (Curl().MultiAddHandle(multi, easy.get()) != CURLM_OK) outcome = CURLE_FAILED_INIT;
    }

    // Runs before the members are destroyed, so the handle leaves the multi handle before it is
    // cleaned up. This is also what aborts a transfer when a cancelled `Send` unwinds.
    ~Transfer() { Curl().MultiRemoveHandle(multi, easy.get()); }

    static void Finish(CURL* handle, CURLcode code) {
        Transfer* transfer = nullptr;
        Curl().EasyGetinfo(handle, CURLINFO_PRIVATE, &transfer);
        transfer->outcome = code;
    }

    bool IsDone() const { return outcome.has_value(); }

    // Call it once, and only when `IsDone`: it reads `outcome` unchecked and moves the body out.
    HttpResponse TakeResponse() {
        const int status = static_cast<int>(Info(CURLINFO_RESPONSE_CODE));
        switch (*outcome) {
            // An error status is still a completed transfer to libcurl, so a 404 arrives here and
            // `Answered` turns it into a protocol error.
            case CURLE_OK: return HttpResponse::Answered(status, std::move(body), ReplyHeaders());
            // Also the result when `OnBody` refuses a reply that is too large. The status is kept,
            // so this failure can carry a 200.
            case CURLE_WRITE_ERROR:
            case CURLE_BAD_CONTENT_ENCODING:
                return {.Result = HttpResult::DataProcessingError, .Status = status, .Error = "Failed to receive data"};
            case CURLE_COULDNT_RESOLVE_HOST: return HttpResponse::Unreachable(HttpErrors::CannotResolveHost);
            case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Unreachable(HttpErrors::Timeout);
            case CURLE_COULDNT_CONNECT:
                // The system's error number tells a machine without a route to the network from a
                // server that does not accept the connection.
                return HttpResponse::Unreachable(Info(CURLINFO_OS_ERRNO) == ENETUNREACH ? HttpErrors::NoConnection
                                                                                        : HttpErrors::CannotConnect);
            default: return HttpResponse::Unreachable(Curl().EasyStrerror(*outcome));
        }
    }

private:
    template <class T>
    void Set(CURLoption option, T value) {
        // The function is variadic and converts nothing, so the argument must already have the
        // type that the option reads. Numbers therefore go in as long: 1L, not 1.
        Curl().EasySetopt(easy.get(), option, value);
    }

    // Only for items that libcurl reports as a long; another type would write through the wrong
    // kind of pointer.
    long Info(CURLINFO what) const {
        long value = 0;
        Curl().EasyGetinfo(easy.get(), what, &value);
        return value;
    }

    void SetMethodAndBody(const HttpRequest& request) {
        // GET is libcurl's own default. A body given with GET or HEAD is not sent.
        if (request.Method == "GET") return;
        if (request.Method == "HEAD") return Set(CURLOPT_NOBODY, 1L);
        Set(CURLOPT_CUSTOMREQUEST, request.Method.c_str());
        // Must come before the body is copied, because the copy uses this size. Without it libcurl
        // would stop at the first zero byte: "a\0b" would be sent as one byte instead of three.
        Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(request.Body.size()));
        Set(CURLOPT_COPYPOSTFIELDS, request.Body.data());
    }

    void SetHeaders(const HttpHeaders& wanted) {
        // Without "Expect:" a large body would first wait a second for permission.
        headers.reset(Curl().SlistAppend(nullptr, "Expect:"));
        // The list already has an entry, so appending keeps its head, and `headers` goes on owning
        // the whole list.
        for (const auto& [name, value] : wanted) {
            Curl().SlistAppend(headers.get(), fmt::format("{}: {}", name, value).c_str());
        }
        Set(CURLOPT_HTTPHEADER, headers.get());
    }

    HttpHeaders ReplyHeaders() const {
        HttpHeaders found;
        // The -1 picks the last request of a redirect chain, so headers of the redirects
        // themselves are left out. Repeated names stay separate entries.
        for (curl_header* header = nullptr; (header = Curl().EasyNextheader(easy.get(), CURLH_HEADER, -1, header));) {
            found.emplace_back(header->name, Trim(header->value));
        }
        return found;
    }

    static std::size_t OnBody(char* bytes, std::size_t, std::size_t count, void* self) {
        std::string& body = static_cast<Transfer*>(self)->body;
        // Returning fewer bytes than were offered makes libcurl stop with CURLE_WRITE_ERROR. With
        // 67,108,000 bytes held, a block of 1,000 is refused, while one of 864 just fits.
        if (body.size() + count > MaxReplySize) return 0;
        body.append(bytes, count);
        return count;
    }

    CURLM* multi;
    // libcurl uses the list without copying it. Members are destroyed in reverse order, so
    // declared before `easy` it is freed after the handle.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, Curl().SlistFreeAll};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{Curl().EasyInit(), Curl().EasyCleanup};
    std::string body;
    std::optional<CURLcode> outcome;
};

/// Needs no thread: each request in flight moves the transfers on once a frame.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() {
        // Comes first because the calls below go through the loaded functions.
        if (!Curl().Loaded) throw std::runtime_error("Cannot load the HTTP library: " + SharedLibrary::Error());
        if (Curl().GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("Cannot start the HTTP client");
        multi = Curl().MultiInit();
    }

    ~CurlHttpClient() override {
        Curl().MultiCleanup(multi);
        Curl().GlobalCleanup();
    }

    Task<HttpResponse> Send(HttpRequest request) override {
        if (!std::ranges::all_of(request.Headers, IsSafeHeader)) {
            // Even a request refused at once answers on a later frame, as `HttpClient::Send`
            // promises.
            co_await NextFrame(request.Cancellation);
            co_return HttpResponse::Unreachable("A header contains a line break");
        }
        if (const HttpCredentials& credentials = DefaultHttpCredentials(); credentials.Covers(request.Url)) {
            request.Headers.insert(request.Headers.end(), credentials.Headers.begin(), credentials.Headers.end());
        }
        Transfer transfer(multi, request);
        // Starts the connection in this frame. The loop below still waits for at least one frame,
        // even if the transfer has already ended.
        Advance();
        do {
            co_await NextFrame(request.Cancellation);
            Advance();
        } while (!transfer.IsDone());
        co_return transfer.TakeResponse();
    }

private:
    /// Goes on while a socket is ready, without waiting for one, so that connecting, sending and reading need not
    /// take a frame each.
    void Advance() {
        // Bounds the time that a fast download can take from a frame. The bound is for each call:
        // three requests in flight can make up to 24 rounds a frame.
        constexpr int MostRounds = 8;
        int count = 0;
        for (int round = 0, ready = 0; round < MostRounds; ++round) {
            Curl().MultiPerform(multi, &count);
            // Stops when no transfer is running, the check fails or no socket is ready; the zero
            // timeout makes the check return at once.
            if (count == 0 || Curl().MultiWait(multi, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) break;
        }
        while (const CURLMsg* message = Curl().MultiInfoRead(multi, &count)) {
            // `Finish` only stores the code. Detaching the handle here would invalidate `message`.
            if (message->msg == CURLMSG_DONE) Transfer::Finish(message->easy_handle, message->data.result);
        }
    }

    CURLM* multi = nullptr;
};

}  // namespace

// Throws, rather than returning null, when libcurl cannot be loaded or started.
std::shared_ptr<HttpClient> HttpClient::CreateDefault() {
    return std::make_shared<CurlHttpClient>();
}

}  // namespace Engine
