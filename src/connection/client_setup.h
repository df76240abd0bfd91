#pragma once

#include "base/files.h"
#include "base/record.h"

/// The texts with which a user connects an assistant. The token is none until the user has made one.
namespace korvalune {

/// How to add the server to one MCP client.
struct McpClientConfig {
    std::string id;
    std::string name;
    std::string config_path;
    std::string snippet;
    std::string format;
    std::string merge_note;

    static Record<McpClientConfig> record();
};

/// What the user pastes into an assistant, so that it connects itself.
std::string build_setup_prompt(const std::string& endpoint, const std::optional<std::string>& token);

/// Each client's configuration file is where that client keeps it on this system: `program_settings` is where
/// desktop programs keep their settings there.
std::vector<McpClientConfig> build_client_configs(const std::string& endpoint,
                                                  const std::optional<std::string>& token,
                                                  const fs::path& home, const fs::path& program_settings);

}  // namespace korvalune
