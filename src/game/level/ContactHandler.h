#pragma once
#include <box2d/box2d.h>

// The world's contact listener: turns touches into on-ground flags of the wheels, chassis
// contacts of the vehicle and actions of tagged course objects.
class ContactHandler : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};
