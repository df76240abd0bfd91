#pragma once

namespace korvalune::shell {

/// Registers the page's scheme and chooses the web engine's switches. Call it once, before the Application
/// exists and before any thread starts.
void prepare_web_engine();

}  // namespace korvalune::shell
