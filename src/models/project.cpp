/*
 * Describes projects, their grid points and the input that creates a project as JSON records, and
 * names the values of the two enumerations that they use. Some entries also carry a description
 * for whoever reads the schema.
 */
#include "models/project.h"

namespace korvalune {

// The texts carry no link to their enumerators except their order, so the two lists must be
// changed together.
Enumeration enumeration(GridShape) {
    return {"GridShape", {"square", "hexagon", "circle"}};
}

// Unlike the grid shapes, this enumeration has a third part, a description of the type as a whole.
// Its line breaks are part of the text.
Enumeration enumeration(ProjectKind) {
    return {"ProjectKind",
            {"client", "prospect"},
            "Whether a project is a paying client (the default) or a prospect an AI\n"
            "agent scanned for a sales pitch. Prospects stay out of the main Projects\n"
            "list (their own tab) and can be converted to clients."};
}

Record<GridPoint> GridPoint::record() {
    return {"GridPoint",
            {
                field("latitude", &GridPoint::latitude),
                field("longitude", &GridPoint::longitude),
                field("row", &GridPoint::row),
                field("col", &GridPoint::col),
            }};
}

// Only kind is marked as defaulted, which lets a payload that lacks it still be read, as a client.
// Without that mark such payloads would no longer load as projects.
Record<Project> Project::record() {
    return {"Project",
            {
                field("id", &Project::id),
                field("name", &Project::name),
                field("business_name", &Project::business_name),
                field("address", &Project::address),
                field("latitude", &Project::latitude),
                field("longitude", &Project::longitude),
                field("keywords", &Project::keywords),
                field("grid_size", &Project::grid_size),
                field("grid_spacing_meters", &Project::grid_spacing_meters),
                field("grid_shape", &Project::grid_shape),
                field("last_scan_ranks", &Project::last_scan_ranks),
                field("kind", &Project::kind)
                    .defaulted()
                    .described("Client (default) or prospect; payloads without it read as client."),
                field("created_at", &Project::created_at),
                field("updated_at", &Project::updated_at),
            }};
}

// Has no id, last_scan_ranks, created_at or updated_at, so a caller cannot set these through the
// input. A field that callers may choose has to be added both here and in Project.
Record<CreateProjectInput> CreateProjectInput::record() {
    return {"CreateProjectInput",
            {
                field("name", &CreateProjectInput::name),
                field("business_name", &CreateProjectInput::business_name),
                field("address", &CreateProjectInput::address),
                field("latitude", &CreateProjectInput::latitude),
                field("longitude", &CreateProjectInput::longitude),
                field("keywords", &CreateProjectInput::keywords),
                field("grid_size", &CreateProjectInput::grid_size),
                field("grid_spacing_meters", &CreateProjectInput::grid_spacing_meters),
                field("grid_shape", &CreateProjectInput::grid_shape),
                field("kind", &CreateProjectInput::kind).described("Client (default) or prospect."),
            }};
}

}  // namespace korvalune
