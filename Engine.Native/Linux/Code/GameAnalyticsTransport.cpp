/*
 * Builds JSON fields in one fixed arena, then gzips, signs and posts a body to the collector. The
 * write functions append to Db.Arena; SendEvents passes a body to PostToCollector, which lets
 * GzipCompress place the packed copy there, has BuildHeaders sign and describe the bytes, and
 * collects the answer behind them through OnResponseData. The first allocation that does not fit
 * sets Overflowed, and from then on all allocations fail until ArenaReset, so writers may go on
 * without checking and the request is judged once before sending. The packed body and the answer
 * text are pointers into the arena and end with its reset.
 */
#include "Code/Debug/Assert.h"
#include "Linux/Code/GameAnalyticsDb.h"
#include "Platform/Os/Log.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace vel
{
namespace
{
constexpr uint8_t kGzipHeader[10] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff};
constexpr int kDeflateLevel = 9;
// A negative window size asks zlib for a raw deflate stream without its own header and checksum,
// which leaves room for the gzip frame that GzipCompress writes by hand.
constexpr int kDeflateRawWindowBits = -15;
constexpr int kDeflateMemoryLevel = 9;
constexpr size_t kSha256Bytes = 32;
constexpr long kRequestTimeoutSeconds = 60;

// True while a transfer writes its answer: later pieces of the answer then take the place of the
// terminator behind the earlier ones, so the answer stays one text.
bool sAnswerOpen = false;

// Must count exactly what WriteEscaped writes, since the arena space is taken from this result
// before anything is written. The text "a", newline, byte 0x01 counts 1 + 2 + 6 = 9.
size_t EscapedLength(const char* text)
{
    size_t length = 0;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, count as ordinary characters;
    // as negative chars they would fall under the control-character test.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    {
        if (*c == '"' || *c == '\\' || *c == '\n' || *c == '\r' || *c == '\t' || *c == '\b' || *c == '\f')
            length += 2;
        else if (*c < 0x20)
            length += 6;
        else
            length += 1;
    }
    return length;
}

// Writes no terminator and checks no room: the caller has reserved EscapedLength bytes. The result
// points just behind the last byte written, where the next piece goes on.
char* WriteEscaped(char* out, const char* text)
{
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    {
        char escape = 0;
        switch (*c)
        {
        case '"': escape = '"'; break;
        case '\\': escape = '\\'; break;
        case '\n': escape = 'n'; break;
        case '\r': escape = 'r'; break;
        case '\t': escape = 't'; break;
        case '\b': escape = 'b'; break;
        case '\f': escape = 'f'; break;
        default: break;
        }
        if (escape)
        {
            *out++ = '\\';
            *out++ = escape;
        }
        else if (*c < 0x20)
        {
            char code[7];
            snprintf(code, sizeof(code), "\\u%04x", *c);
            memcpy(out, code, 6);
            out += 6;
        }
        else
        {
            *out++ = static_cast<char>(*c);
        }
    }
    return out;
}

// "name":"value" with an optional comma.
void WriteString(const char* name, const char* value, bool comma)
{
    // The 5 stands for four quotes and the colon. Name a with value b" needs 1 + 3 + 5 = 9 bytes,
    // or 10 with the comma.
    const size_t length = EscapedLength(name) + EscapedLength(value) + 5 + (comma ? 1 : 0);
    char* out = static_cast<char*>(GameAnalyticsService::ArenaAlloc(length));
    if (!out)
        return;
    *out++ = '"';
    out = WriteEscaped(out, name);
    memcpy(out, "\":\"", 3);
    out = WriteEscaped(out + 3, value);
    *out++ = '"';
    if (comma)
        *out = ',';
}

void PutLittleEndian32(uint8_t* out, uint32_t value)
{
    // Shifting takes the lowest byte first whatever the byte order of the machine: 300 is stored
    // as 2c 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}
}  // namespace

// Hands out the next bytes of the arena without any alignment, so the memory suits character data
// only. A null result means that this or an earlier request did not fit.
void* GameAnalyticsService::ArenaAlloc(size_t size)
{
    AnalyticsArena& arena = Db.Arena;
    if (arena.Overflowed)
        return nullptr;
    // Comparing with the space left cannot wrap around as Pos + size could. The test is >=, so one
    // byte stays free at all times: with 10 bytes left, 9 are granted and 10 are refused.
    if (size >= kArenaBytes - arena.Pos)
    {
        VEL_CHECK(false, "arena->Pos + size < sizeof( arena->Buffer )", nullptr, "Arena overflow: %zu + %zu",
                  static_cast<size_t>(arena.Pos), size);
        // The flag stays set even if a later, smaller piece would fit; otherwise the text would go
        // on with a hole in the middle.
        arena.Overflowed = true;
        return nullptr;
    }
    void* memory = arena.Buffer + arena.Pos;
    arena.Pos += size;
    return memory;
}

// Only the position and the flag go back. Texts handed out earlier are overwritten by the next
// writes, so nothing may still be reading them.
void GameAnalyticsService::ArenaReset()
{
    Db.Arena.Pos = 0;
    Db.Arena.Overflowed = false;
}

bool GameAnalyticsService::ArenaOverflowed()
{
    return Db.Arena.Overflowed;
}

size_t GameAnalyticsService::GetArenaPos()
{
    return static_cast<size_t>(Db.Arena.Pos);
}

// Like the field writers, this stores no terminator, so consecutive writes join into one text
// whose length has to be taken from the arena position.
void GameAnalyticsService::WriteRaw(const char* text)
{
    const size_t length = strlen(text);
    if (void* out = ArenaAlloc(length))
        memcpy(out, text, length);
}

void GameAnalyticsService::WriteStringField(const char* name, const char* value)
{
    WriteString(name, value, false);
}

void GameAnalyticsService::WriteStringFieldComma(const char* name, const char* value)
{
    WriteString(name, value, true);
}

void GameAnalyticsService::WriteIntFieldComma(const char* name, int64_t value)
{
    // The longest 64-bit value, with its minus sign, takes 20 characters, so the number is never
    // cut short.
    char number[24];
    const int digits = snprintf(number, sizeof(number), "%" PRId64, value);
    // Two quotes and the colon make 3, the comma 1: the field "n":-5, takes 1 + 3 + 2 + 1 = 7
    // bytes.
    const size_t length = EscapedLength(name) + 3 + static_cast<size_t>(digits) + 1;
    char* out = static_cast<char*>(ArenaAlloc(length));
    if (!out)
        return;
    *out++ = '"';
    out = WriteEscaped(out, name);
    memcpy(out, "\":", 2);
    memcpy(out + 2, number, static_cast<size_t>(digits));
    out[2 + digits] = ',';
}

// Leaves compressed untouched on failure. A full arena shows in the overflow flag as well, while a
// zlib error does not; PostToCollector uses that difference to choose between giving up and
// sending the body unpacked.
bool GameAnalyticsService::GzipCompress(AnalyticsBody body, AnalyticsBody& compressed)
{
    const uLong bound = compressBound(static_cast<uLong>(body.mLength));
    // The worst case is reserved up front, because the packed size is known only afterwards. What
    // deflate does not use stays taken until the reset.
    uint8_t* out = static_cast<uint8_t*>(ArenaAlloc(bound + kGzipFrameBytes));
    if (!out)
        return false;
    memcpy(out, kGzipHeader, sizeof(kGzipHeader));

    z_stream stream = {};
    int result = deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, kDeflateRawWindowBits, kDeflateMemoryLevel,
                              Z_DEFAULT_STRATEGY);
    if (result != Z_OK)
    {
        VEL_LOG(kLogInfo, "no gzip compression: deflateInit failed, %s", zError(result));
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.mData));
    stream.avail_in = static_cast<uInt>(body.mLength);
    stream.next_out = out + sizeof(kGzipHeader);
    stream.avail_out = static_cast<uInt>(bound);
    result = deflate(&stream, Z_FINISH);
    // One call with Z_FINISH has to consume all input. Z_OK here means that the output room ran
    // out, so it is logged as a buffer error instead of as success.
    if (result != Z_STREAM_END)
    {
        deflateEnd(&stream);
        VEL_LOG(kLogInfo, "no gzip compression: deflate failed, %s", zError(result == Z_OK ? Z_BUF_ERROR : result));
        return false;
    }
    // Read before deflateEnd, while the stream state is still valid.
    const size_t produced = stream.total_out;
    result = deflateEnd(&stream);
    if (result != Z_OK)
    {
        VEL_LOG(kLogInfo, "no gzip compression: deflateEnd failed, %s", zError(result));
        return false;
    }
    uint8_t* trailer = out + sizeof(kGzipHeader) + produced;
    // The gzip trailer holds the checksum and then the length of the unpacked body, not of the
    // deflated bytes; a receiver checks its unpacked result against both.
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.mData),
                            static_cast<uInt>(body.mLength));
    PutLittleEndian32(trailer, static_cast<uint32_t>(crc));
    PutLittleEndian32(trailer + 4, static_cast<uint32_t>(body.mLength));
    compressed.mData = reinterpret_cast<const char*>(out);
    compressed.mLength = produced + kGzipFrameBytes;
    return true;
}

// Every 3 bytes or part of them become 4 characters, followed by a terminator: a 32-byte digest
// gives 44 characters and needs 45 bytes of output. Nothing encoded leaves an empty text.
size_t Base64Encode(const uint8_t* bytes, size_t count, char* output)
{
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(output), bytes, static_cast<int>(count));
    return written > 0 ? static_cast<size_t>(written) : (output[0] = '\0', 0);
}

// Keys an HMAC-SHA256 with the secret and writes it as base64. The body must be the bytes that go
// over the wire, hence the packed ones when gzip is used. On failure output is empty and the
// result 0.
size_t GameAnalyticsService::MakeAuthorization(const char* secretKey, AnalyticsBody body,
                                               char (&output)[kAuthorizationBytes])
{
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    output[0] = '\0';
    if (!HMAC(EVP_sha256(), secretKey, static_cast<int>(strlen(secretKey)),
              reinterpret_cast<const unsigned char*>(body.mData), body.mLength, digest, &digestLength) ||
        digestLength != kSha256Bytes)
        return 0;
    return Base64Encode(digest, digestLength, output);
}

// The caller frees the returned list, and only after the transfer, because libcurl keeps the
// pointer. The same holds for the body, which CURLOPT_POSTFIELDS does not copy.
curl_slist* GameAnalyticsService::BuildHeaders(void* handle, const char* url, AnalyticsBody body,
                                               const char* secretKey, bool gzipped)
{
    curl_easy_setopt(handle, CURLOPT_URL, url);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // The address is a setting: only the two web schemes may be spoken, and no redirect followed.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A collector that never answers must not hold the analytics lock, and with it the loading
    // scheduler's shut-down, for ever.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kRequestTimeoutSeconds);

    char authorization[kAuthorizationBytes];
    MakeAuthorization(secretKey, body, authorization);
    std::string authorizationHeader = std::string("Authorization: ") + authorization;
    char lengthHeader[32];
    snprintf(lengthHeader, sizeof(lengthHeader), "Content-Length: %zu", body.mLength);

    curl_slist* headers = nullptr;
    if (gzipped)
        headers = curl_slist_append(headers, "Content-Encoding: gzip");
    headers = curl_slist_append(headers, authorizationHeader.c_str());
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, lengthHeader);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.mData);
    // Without a given size libcurl would measure the body with strlen, which fails for packed data
    // containing zero bytes and for arena text without a terminator.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(static_cast<int32_t>(body.mLength)));
    return headers;
}

// Any result other than the number of bytes offered makes libcurl stop the transfer with a write
// error; returning 0 is how both refusals below end it.
size_t GameAnalyticsService::OnResponseData(char* data, size_t size, size_t count, void*)
{
    const uint32_t bytes = static_cast<uint32_t>(size * count);
    if (bytes != size * count)
        return 0;
    // Stepping back one byte puts the next piece over the old terminator: "ab" takes 3 bytes, then
    // "cd" starts at the third and leaves "abcd" with one terminator. This needs the pieces to be
    // adjacent, so nothing else may allocate from the arena during a transfer.
    if (sAnswerOpen && Db.Arena.Pos > 0 && !Db.Arena.Overflowed)
        --Db.Arena.Pos;
    char* out = static_cast<char*>(ArenaAlloc(static_cast<size_t>(bytes) + 1));
    if (!out)
    {
        VEL_LOG(kLogInfo, "GameAnalytics answer does not fit the request arena, transfer abandoned");
        return 0;
    }
    memcpy(out, data, bytes);
    out[bytes] = '\0';
    sAnswerOpen = true;
    return bytes;
}

static_assert(sizeof(CollectorAnswer::mError) >= CURL_ERROR_SIZE, "libcurl writes its error text there");

void PostToCollector(const char* endpoint, AnalyticsBody body, CollectorAnswer& answer)
{
    answer = CollectorAnswer();
    // Checked before any work, as an overflow while the body was written means that part of it is
    // absent.
    if (GameAnalyticsService::ArenaOverflowed())
    {
        snprintf(answer.mError, sizeof(answer.mError), "the request does not fit the request arena");
        return;
    }
    CURL* handle = curl_easy_init();
    if (!handle)
    {
        snprintf(answer.mError, sizeof(answer.mError), "no transfer handle");
        return;
    }
    AnalyticsBody compressed;
    const bool gzipped = GameAnalyticsService::GzipCompress(body, compressed);
    // Only a full arena ends the request here, since the answer would have no room either. After
    // other gzip failures the plain body is sent without the encoding header.
    if (GameAnalyticsService::ArenaOverflowed())
    {
        curl_easy_cleanup(handle);
        snprintf(answer.mError, sizeof(answer.mError), "the request does not fit the request arena");
        return;
    }
    const std::string url = Db.Settings.mCollector + "/v2/" + Db.Settings.mGameKey + "/" + endpoint;
    curl_slist* headers = GameAnalyticsService::BuildHeaders(handle, url.c_str(), gzipped ? compressed : body,
                                                             Db.Settings.mSecretKey.c_str(), gzipped);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &GameAnalyticsService::OnResponseData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &Db);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, answer.mError);

    // Where the answer will start; a byte is kept for the terminator of an empty answer.
    char* text = static_cast<char*>(GameAnalyticsService::ArenaAlloc(1));
    if (text)
    {
        *text = '\0';
        // The byte is given back so that the first piece of the answer starts at text itself. If
        // no piece arrives, the zero written there remains as the empty answer.
        --Db.Arena.Pos;
        sAnswerOpen = false;
    }
    // With no room for even a terminator nothing is sent, and the result is reported like a failed
    // write.
    const CURLcode result = text ? curl_easy_perform(handle) : CURLE_WRITE_ERROR;
    sAnswerOpen = false;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.mCode);
    // libcurl's own text is more exact, so the general one is used only when the buffer was left
    // empty.
    if (result != CURLE_OK && answer.mError[0] == '\0')
        snprintf(answer.mError, sizeof(answer.mError), "%s", curl_easy_strerror(result));
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
    // True says that the exchange completed, not that the collector agreed: an answer with code
    // 401 counts as transferred too.
    answer.mTransferred = result == CURLE_OK && !GameAnalyticsService::ArenaOverflowed();
    answer.mText = text ? text : "";
}

bool GameAnalyticsService::SendEvents(const char* name, AnalyticsBody body)
{
    CollectorAnswer answer;
    PostToCollector("events", body, answer);
    // A transfer broken off after its status line may already carry 200; using 0 then keeps a
    // half-received answer from passing as success.
    const long code = answer.mTransferred ? answer.mCode : 0;
    VEL_LOG(kLogInfo, "GameAnalytics %s event response: %d\n %s", name, static_cast<int>(code), answer.mText);
    if (GameAnalyticsService::ArenaOverflowed())
        VEL_LOG(kLogInfo, "GameAnalytics %s event abandoned: %s", name, answer.mError);
    return code == 200;
}

}  // namespace vel
