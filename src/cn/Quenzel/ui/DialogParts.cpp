#include "cn/Quenzel/ui/DialogParts.h"

#include <cmath>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/ui/VrinAssets.h"

plat::BitmapPtr DialogParts::picture(const std::string& picture, double x, double y, const std::string& name) {
    auto b = VrinAssets::bitmap(picture);
    b->name = name;
    b->setX(x);
    b->setY(y);
    return b;
}

plat::SpritePtr DialogParts::button(const std::string& pictureName, const dialog_layout::Box& box, const std::string& name) {
    auto s = plat::Sprite::create();
    s->name = name;
    s->setX(box.x);
    s->setY(box.y);
    // The box answers clicks even where the picture is transparent (or missing).
    s->graphics().beginFill(0, 0);
    s->graphics().drawRect(0, 0, box.w, box.h);
    s->graphics().endFill();
    s->addChild(picture(pictureName, 0, 0, ""));
    s->buttonMode = true;
    return s;
}

plat::TextFieldPtr DialogParts::label(const dialog_layout::Box& box, double size, uint32_t colour, plat::TextAlign align,
                                      const std::string& name) {
    auto t = plat::TextField::create();
    t->name = name;
    plat::TextFormat f;
    f.size = static_cast<float>(size);
    f.color = colour;
    f.bold = true;
    f.align = align;
    t->setDefaultTextFormat(f);
    t->setSelectable(false);
    t->setMouseEnabled(false);
    const double h = size * 1.35;
    t->setX(box.x);
    t->setY(box.y + (box.h - h) / 2);
    t->setWidth(box.w);
    t->setHeight(h);
    return t;
}

std::string DialogParts::valueText(const nlohmann::json* v, size_t maxChars) {
    if (!v) return "";
    if (v->is_string()) return AppConfig::plainText(v->get<std::string>(), maxChars);
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    if (v->is_number_unsigned()) return std::to_string(v->get<unsigned long long>());
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) return "";
        // Whole numbers without a fraction; others as JSON writes them.
        if (std::trunc(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return v->dump();
    }
    return "";
}

plat::BitmapPtr DialogParts::flag(const nlohmann::json* code) {
    if (!code || !code->is_string()) return nullptr;
    std::string cc = code->get<std::string>();
    if (cc.size() != 2) return nullptr;
    for (char& c : cc) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* known : dialog_layout::FLAG_CODES) {
        if (cc != known) continue;
        auto image = VrinAssets::picture("Flag." + cc);
        if (!image) return nullptr;
        auto b = plat::Bitmap::create(image, true);
        b->setX(-image->width / 2.0);
        b->setY(-image->height / 2.0);
        return b;
    }
    return nullptr;
}

void DialogParts::setFlag(const plat::SpritePtr& holder, const nlohmann::json* code) {
    // A refill puts its flag on top of the earlier ones; a holder gains one picture per fill
    // of its dialog and goes with the dialog.
    if (auto f = flag(code)) holder->addChild(f);
}
