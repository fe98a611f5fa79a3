#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace clap {

// One report line in storage of its own, cut short if it is longer: a report made on the audio
// thread must not allocate.
class ReportLine {
public:
    ReportLine& operator<<(std::string_view part) {
        const std::size_t room = text_.size() - 1 - length_;
        const std::size_t count = part.size() < room ? part.size() : room;
        part.copy(text_.data() + length_, count);
        length_ += count;
        text_[length_] = '\0';
        return *this;
    }
    const char* c_str() const { return text_.data(); }

private:
    std::array<char, 256> text_{};
    std::size_t length_ = 0;
};

} // namespace clap
