#pragma once

#include "reports/render/render_input.h"

/// Reports to render, from the barest to the wordiest.
namespace korvalune::test {

/// Nothing was measured, and there is no image, extra or contact.
RenderInput empty_render_input();
/// Every area measured, with all four images and a contact, but no extras.
RenderInput measured_render_input();
/// The measured report with a logo and every extra.
RenderInput complete_render_input();
/// The complete report with each text as long as an assistant may write it.
RenderInput wordiest_render_input();

/// Brings the score and findings into line with changed sections.
void rescore(RenderInput& input);

}  // namespace korvalune::test
