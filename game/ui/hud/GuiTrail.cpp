#include "game/ui/hud/GuiTrail.h"

#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"

GuiTrail::GuiTrail(KUIElement *parentElement, XMLData *templateNode, int32_t atX, int32_t atY,
                   int32_t intervalFrames, int32_t minParticles, int32_t maxParticles, int32_t reservedValue,
                   bool withGravity, bool withDamping, bool atRest)
    : KUIElement(parentElement), interval(intervalFrames), minCount(minParticles), maxCount(maxParticles),
      reserved(reservedValue), gravity(withGravity), damping(withDamping), fixedVelocity(atRest),
      particleTemplate(templateNode) {
    setPosition(static_cast<float>(atX), static_cast<float>(atY));
    setSize(1.0f, 1.0f);
}

void GuiTrail::Stop() {
    if (stopped) return;
    for (Particle &particle : particles)
        particle.sprite->setVisible(false, false);
    stopped = true;
}

void GuiTrail::update() {
    if (stopped) return;
    if (countdown > 0)
        countdown--;
    else if (countdown == 0)
        Emit();
    // Positions are kept in the parent's space; the sprites live in ours.
    for (Particle &particle : particles) {
        if (!particle.sprite->visible) continue;
        if (gravity) particle.vy += kGravity;
        if (damping) {
            particle.vx *= kDamping;
            particle.vy *= kDamping;
        }
        particle.x += particle.vx;
        particle.y += particle.vy;
        particle.sprite->setPosition(particle.x - getX(), particle.y - getY());
    }
}

void GuiTrail::Emit() {
    using TessalyExtensions::RandomFloat;
    countdown = interval;
    int32_t n = minCount;
    if (minCount < maxCount) n = minCount + TessalyExtensions::Rand() % (maxCount - minCount);
    size_t slot = 0;
    for (int32_t emitted = 0; emitted < n; emitted++) {
        while (slot < particles.size() && particles[slot].sprite->visible)
            slot++;
        if (slot == particles.size()) {
            Particle made;
            made.sprite = new GuiSprite(this, particleTemplate);
            particles.push_back(made);
        }
        Particle &particle = particles[slot++];
        particle.sprite->setVisible(true, false);
        if (fixedVelocity) {
            particle.vx = 0.0f;
            particle.vy = 0.0f;
        } else {
            particle.vx = RandomFloat(vxMin, vxMax);
            particle.vy = RandomFloat(vyMin, vyMax);
        }
        particle.x = RandomFloat(getX() - spawnLeft, getX() + spawnRight);
        particle.y = RandomFloat(getY() - spawnUp, getY() + spawnDown);
        particle.sprite->animateAlpha(1.0f, 0.0f, 0.0, kFadeMs, 1);
    }
}
