#pragma once

#include "reports/model/google_profile.h"

/// Reads a place page's HTML, as the browser writes it out. What is not found is absent. For any thread.
namespace korvalune {

/// Whether the place panel has begun to render.
bool has_panel(std::string_view html);
bool has_about_tab(std::string_view html);

/// The business that the panel is headed with.
std::optional<std::string> extract_name(std::string_view html);

/// All but `description`, `panel_url`, `collected_at` and `source`; none when the page names no business.
std::optional<GoogleProfileSection> extract_section(std::string_view html);

/// From the page once its About tab is open.
std::optional<std::string> extract_description(std::string_view html);

}  // namespace korvalune
