/*
 * Flattens a transform into the record's ten floats; the quaternion is read by component name, so
 * its order in memory does not matter.
 */
#include "core/cref_save_reference.h"

namespace Orvik::Cref {

void CrefTransformSaveReference::FillReference(const glm::vec3& worldPosition, const glm::quat& worldRotation,
                                               const glm::vec3& localScale) {
  posX = worldPosition.x;
  posY = worldPosition.y;
  posZ = worldPosition.z;
  rotX = worldRotation.x;
  rotY = worldRotation.y;
  rotZ = worldRotation.z;
  rotW = worldRotation.w;
  scaleX = localScale.x;
  scaleY = localScale.y;
  scaleZ = localScale.z;
}

}  // namespace Orvik::Cref
