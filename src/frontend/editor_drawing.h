#pragma once

namespace tandem {

struct EditorContext;
struct View;

// The grid behind the level: a faint line every grid step, a brighter one every fourth; the
// steps that would stand closer than a few pixels are left out.
void DrawEditorGrid(const EditorContext& ctx, const View& view);

// Over the level: portals, the handles of half-spaces and water lines (their editor icons), the
// first body of a bind and the selection's outline.
void DrawEditorMarks(const EditorContext& ctx, const View& view);

// The toolbar tiles with their pictures (image pass).
void DrawEditorToolbar(const EditorContext& ctx);

// The regions' ids, the tiles' names and the help line (2D pass).
void DrawEditorLabels(const EditorContext& ctx, const View& view);

}  // namespace tandem
