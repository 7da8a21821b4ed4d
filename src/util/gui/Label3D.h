#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/image/Image.h"
#include "platform/scene/Mesh.h"

// A 3D plane that shows a drawn text or picture: 100 x 100 units upright in the x-y plane,
// scaled to one world unit per pixel of what it shows, blended by alpha, casting no shadow.
// Its texture is a picture of its own: a 3D view finds it with picture(textureName).
class Label3D : public plat::scene::Mesh {
public:
    static constexpr double SIZE = 100;
    static inline const std::string TEXTURE_PREFIX = "label3d_";

    Label3D();
    ~Label3D() override;

    // Draws the object (with its own transform) into a picture of the next powers of two at or
    // above its size, reusing the held one when the size is the same, and shows just the drawn
    // part. Needs the running frame's renderer; without one nothing changes.
    void draw(const plat::DisplayObject& object);
    // A standard label of that size and colour, drawn.
    void drawText(const std::string& text, double size = 24, uint32_t colour = 0xFFFFFF);
    // The picture, drawn.
    void drawImage(const plat::ImagePtr& bitmap);
    // Shows the picture as it is: the whole picture, the plane sized to it.
    void setTexture(const plat::ImagePtr& bitmapData);
    // Scales the texture coordinates about the picture's top left corner.
    void scaleUVs(double u, double v);
    plat::ImagePtr getTextureBmd() const { return _bitmap; }

    // The picture shown under a texture name of a label, or null.
    static plat::ImagePtr picture(const std::string& textureName);

private:
    void show(const plat::ImagePtr& picture, double width, double height);
    void resetUVs();

    std::shared_ptr<plat::Image> _bitmap; // what draw works in
    plat::ImagePtr _shown;  // what the material shows
    std::string _id;
};
