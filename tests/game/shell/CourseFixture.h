/*
 * Supplies the course tests with a small settings document and a loader that feeds it through the
 * same apply step for course catalogue and config. The text holds deliberate edge cases: an
 * unknown setting, a setting given twice, padded text, an empty farclip, and unlocks on only some
 * medals. Tests rely on the order of the courses, since they address them by position.
 */
#pragma once
#include <pugixml.hpp>

#include <string>

#include "Config.h"
#include "CourseSettings.h"
#include "dataDef/LevelData.h"

// A small course settings file: three courses and a config section.
inline const char* kCourseSettings = R"(<?xml version="1.0" encoding="utf-8"?>
<levels>
  <config>
    <setting id="simulation_speed" value="1.0"/>
    <setting id="backwardLeanSpeed" value="50.0"/>
    <setting id="forwardLeanSpeed" value="50.0"/>
    <setting id="vehicleRotationDampning" value="0.90"/>
    <setting id="engineDampning" value="0.97"/>
    <setting id="no_such_setting" value="12"/>
  </config>
  <config>
    <setting id="forwardLeanSpeed" value="42"/>
  </config>
  <level id="D05" descr="沙漠边缘">
    <medals><g time="27"/><s time="30"/><b time="33"/></medals>
    <environment> desert </environment>
    <materialgroup>desert_sand</materialgroup>
    <materialgroup>desert_house</materialgroup>
    <skybox>desert_sky</skybox>
    <fog>0xcd8a48</fog>
    <farclip>1500</farclip>
  </level>
  <level id="B04" descr="海滩">
    <medals><g time="11"/><s time="20" unlock="fast_fire"/><b time="25"/></medals>
    <environment>tropical</environment>
    <skybox>tropic_sky</skybox>
    <fog>3631273</fog>
  </level>
  <level id="C04" descr="城市乐园">
    <medals><g time="40.9" unlock="shark"/><s time="45"/><b time="50" unlock="beehive"/></medals>
    <environment>city</environment>
    <farclip></farclip>
  </level>
</levels>
)";

// Loads replace one another in a single static document, so nodes from an earlier call are invalid
// after the next one.
inline void loadCourseFixture() {
    static pugi::xml_document doc;
    doc.reset();
    doc.load_string(kCourseSettings);
    CourseSettings::apply(doc);
}
