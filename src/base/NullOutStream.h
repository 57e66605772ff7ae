// An output stream that discards everything: the scanners' echo output.
#pragma once

#include <ostream>
#include <streambuf>

namespace vex::streams {

class NullOutStream : public std::ostream {
public:
    NullOutStream() : std::ostream(&buffer_) {}

private:
    class NullBuffer : public std::streambuf {
    protected:
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    NullBuffer buffer_;
};

} // namespace vex::streams
