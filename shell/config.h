#pragma once

#include <QColor>
#include <QSize>
#include <string_view>

/// What the shell is told about itself. Nothing here changes while the program runs.
namespace korvalune::shell::config {

inline constexpr std::string_view minimized_argument = "--minimized";
inline constexpr std::string_view store_file_name = "store.bin";

inline constexpr QSize window_size{1920, 1080};
inline constexpr QSize minimum_window_size{1280, 720};

/// The page's ground, which the web view shows until the page has drawn itself.
inline constexpr QColor page_ground{0x0B, 0x0E, 0x14};

inline constexpr char scheme[] = "app";
/// Where the window's page comes from: the embedded assets, or Vite's server in a development build.
inline constexpr char page_url[] = KORVALUNE_PAGE_URL;

}  // namespace korvalune::shell::config
