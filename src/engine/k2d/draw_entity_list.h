// The entity draw pass of a level: every visible entity of a list that the camera
// sees, drawn against the camera's position.
#pragma once

namespace K2d {

class Camera;
class EntityList;

void DrawEntityList(EntityList& list, const Camera& camera);

}  // namespace K2d
