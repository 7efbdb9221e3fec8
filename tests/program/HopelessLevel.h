// A level that no stroke can win: its only gem starts overlapping a bin, so the trash rule ends
// every attempt as soon as the rope goes live.
#pragma once

namespace lasso::test {

inline constexpr const char* kHopelessLevel = R"({
  "name": "Hopeless", "components": [{ "type": "ObjManager", "trashContainer": "#trash" }],
  "children": [
    { "name": "Gem", "tag": "Target", "layer": "Target", "position": [0, 1.0], "components": [
      { "type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 50, "angularDrag": 50 },
      { "type": "CircleCollider2D", "radius": 0.22 }, { "type": "testObj" }] },
    { "id": "trash", "name": "TrashContainer", "children": [
      { "name": "Trash", "tag": "Trash", "layer": "Trash", "position": [0.4, 1.0], "components": [
        { "type": "Rigidbody2D", "gravityScale": 0, "mass": 1, "drag": 20, "angularDrag": 20 },
        { "type": "BoxCollider2D", "size": [0.45, 0.55] }] }] }]
})";

}  // namespace lasso::test
