#pragma once
// The page that shows the pictures of several hours of a map: one HTML file
// with every picture inside it (data: URIs), a slider for the hour and, for
// several frequencies, a choice of band. The page's script also takes
// "#hour=H" (and "&freq=F") in its address, so a link can open one hour.
#include <string>
#include <string_view>
#include <vector>

namespace mvx::predict {

struct PagePicture {
    float time_hhmm = 0;  // HH.MM UTC
    float freq_mhz = 0;
    std::string mime;   // "image/png", "image/svg+xml"
    std::string bytes;  // the picture
};

// Base64 (RFC 4648, with padding).
std::string base64(std::string_view bytes);

// The page; pictures in time order within each frequency, frequencies in
// their order.
std::string mapPage(const std::string& title, const std::vector<PagePicture>& pictures);

// The same page in pieces, for writing it as the pictures are made: the
// head, then for each frequency in order pageBandStart, every time's
// pagePicture, pageBandEnd; then pageTail.
std::string pageHead(const std::string& title, const std::vector<float>& times,
                     const std::vector<float>& freqs);
inline constexpr std::string_view pageBandStart = " [\n";
std::string pagePicture(std::string_view mime, std::string_view bytes);
// A picture of the page as the name of its file beside the page (the name's
// bytes outside A-Z a-z 0-9 - . _ ~ percent-encoded, a relative address).
std::string pagePictureLink(std::string_view file_name);
inline constexpr std::string_view pageBandEnd = " ],\n";
std::string pageTail();

}  // namespace mvx::predict
