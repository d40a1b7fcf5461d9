// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as the standard input of --sum --batch. The first three bytes are the run's
// shape: how many times the rest is repeated (so that lines pass the 4096-byte limit within
// libFuzzer's input size) and whether a newline ends it all, the size of the pieces the input
// arrives in (packets of a sequenced socket, so each read takes one and the pieces are the same on
// every run), and the answer form. The rest is the stream. Whatever it holds: one answer or refusal
// per line (the header and, in JSON, empty lines aside); a refusal of the length exactly for the
// lines over the limit; exit 0 or 1; and every message on standard error one line of its own, in
// the lines' order.

#include "fuzz_check.h"

#include "app/cli/batch.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t LongestLine = 4096;

// A line of the stream as the reader must take it: its bytes between newlines.
struct Line
{
    std::size_t number;
    std::size_t size;
    bool empty; // nothing but a carriage return, or the first line's byte-order mark
};

std::vector<Line> linesOf(const std::string &stream)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < stream.size()) {
        std::size_t end = stream.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) {
            end = stream.size();
        }
        std::string_view text(stream.data() + start, end - start);
        if (lines.empty() && text.substr(0, 3) == "\xef\xbb\xbf") {
            text.remove_prefix(3);
        }
        const bool empty = text.empty() || text == "\r";
        lines.push_back({lines.size() + 1, end - start, empty});
        start = end + 1;
    }
    return lines;
}

std::string readAll(int fd)
{
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, std::size_t(n));
    }
    return text;
}

std::size_t count(std::string_view text, char c)
{
    std::size_t n = 0;
    for (const char x : text) {
        n += x == c ? 1 : 0;
    }
    return n;
}

// Each message: "accrual: строка N: …", N never going back, ending in a newline; a refusal of
// the length exactly for each line over the limit, and exit 1 when there is one.
void checkMessages(const std::string &messages, const std::vector<Line> &lines, int code)
{
    FUZZ_REQUIRE(messages.empty() || messages.back() == '\n', "a message without its newline");
    const std::string start = "accrual: строка ";
    std::vector<std::size_t> tooLong(lines.size() + 1, 0);
    std::size_t last = 0;
    std::size_t refusalsOfLength = 0;
    for (std::size_t at = 0; at < messages.size();) {
        const std::size_t end = messages.find('\n', at);
        const std::string_view message(messages.data() + at, end - at);
        FUZZ_REQUIRE(message.substr(0, start.size()) == start, "a message of its own kind: %.*s",
                     int(std::min<std::size_t>(message.size(), 200)), message.data());
        std::size_t number = 0;
        std::size_t i = start.size();
        for (; i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i) {
            number = number * 10 + std::size_t(message[i] - '0');
        }
        FUZZ_REQUIRE(number >= 1 && number <= lines.size() && number >= last,
                     "message for line %zu after line %zu, of %zu", number, last, lines.size());
        last = number;
        if (message.substr(i) == ": строка длиннее 4096 байт не читается") {
            ++tooLong[number];
            ++refusalsOfLength;
        }
        at = end + 1;
    }
    std::size_t over = 0;
    for (const Line &line : lines) {
        const bool overLimit = line.size > LongestLine;
        over += overLimit ? 1 : 0;
        FUZZ_REQUIRE(tooLong[line.number] == (overLimit ? 1u : 0u),
                     "line %zu of %zu bytes: %zu refusals of its length", line.number, line.size,
                     tooLong[line.number]);
    }
    FUZZ_REQUIRE(refusalsOfLength == over, "%zu refusals of length, %zu lines over",
                 refusalsOfLength, over);
    FUZZ_REQUIRE(code == 1 || over == 0, "exit 0 with %zu lines refused", over);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Bytes shape(data, size < 3 ? size : 3);
    const std::uint8_t repeat = shape.byte();
    const std::size_t repeats = 1 + (repeat & 3);
    const bool ended = (repeat & 4) != 0;
    std::size_t piece = 1 + std::size_t(shape.byte()) * 17;
    const std::uint8_t formBits = shape.byte();
    const app::AnswerForm form{(formBits & 1) != 0, (formBits & 2) == 0, (formBits & 4) != 0,
                               (formBits & 8) != 0};
    std::string stream;
    if (size > 3) {
        for (std::size_t i = 0; i < repeats; ++i) {
            stream.append(reinterpret_cast<const char *>(data) + 3, size - 3);
        }
    }
    if (ended) {
        stream += '\n';
    }

    // Written before the reader starts, so the packets must fit in the socket's buffer.
    piece = std::max(piece, stream.size() / 64 + 1);
    int sockets[2];
    FUZZ_REQUIRE(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) == 0, "no socket pair");
    int room = 1 << 20;
    ::setsockopt(sockets[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::size_t n = std::min(piece, stream.size() - at);
        FUZZ_REQUIRE(::write(sockets[0], stream.data() + at, n) == ssize_t(n), "piece not sent");
    }
    ::close(sockets[0]);
    const int output = ::memfd_create("answers", 0);
    char *errorText = nullptr;
    std::size_t errorSize = 0;
    std::FILE *errors = ::open_memstream(&errorText, &errorSize);
    FUZZ_REQUIRE(output >= 0 && errors != nullptr, "no output");

    const int code = app::RunBatch(sockets[1], output, errors, form);
    std::fclose(errors);
    ::close(sockets[1]);
    const std::string answers = readAll(output);
    ::close(output);
    const std::string messages(errorText, errorSize);
    std::free(errorText);

    FUZZ_REQUIRE(code == 0 || code == 1, "exit %d", code);
    // A line of output for every line, the header's with a column for the sum; in JSON, where
    // a line carries its number, none for an empty line nor for a header, which only the
    // first line can be.
    const std::vector<Line> lines = linesOf(stream);
    std::size_t expected = 0;
    for (const Line &line : lines) {
        expected += form.json && line.empty ? 0 : 1;
    }
    const bool headerPossible =
        form.json && !lines.empty() && !lines[0].empty && lines[0].size <= LongestLine;
    const std::size_t answered = count(answers, '\n');
    FUZZ_REQUIRE((answered == expected || (headerPossible && answered + 1 == expected)) &&
                     (answers.empty() || answers.back() == '\n'),
                 "%zu lines answered for %zu", answered, expected);

    checkMessages(messages, lines, code);
    return 0;
}
