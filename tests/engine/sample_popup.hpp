#pragma once

#include <string_view>

/// One of everything that draws, put together as the game's popups are.
constexpr std::string_view SamplePopup = R"(
<node class="Canvas" depth="0">
  <backdrop sprite="Landscape/Dusk"/>
  <image sprite="UI/Bar/Track" anchor="top-left" margin="20" size="260 28">
    <image sprite="UI/Bar/Green" margin="3" fillAmount="0.7"/>
    <label style="caption" text="31 / 40"/>
  </image>
  <image sprite="UI/Counter" anchor="top-right" margin="20" size="150 40">
    <label style="number" text="&lt;sprite=drawing/coin> 2,450"/>
  </image>
  <label style="display gold" shadow="0.07" text="Victory! AVATAR" anchor="top" y="-14" size="420 70"/>
  <image sprite="UI/Round/Plain" anchor="left" x="24" size="68"><image sprite="drawing/trophy" size="42"/>
    <image sprite="UI/Badge" anchor="top-right" size="28"><label style="card" text="2"/></image>
  </image>
  <image sprite="UI/Ring" color="trim" anchor="right" x="-24" size="68" fillFrom="Clockwise" fillAmount="0.66"/>
  <polyline size="0" points="-480 -300; -400 -340; -300 -290; -200 -350" color="trim" thickness="6"/>
  <polyline size="0" points="480 -300; 400 -340; 300 -290; 200 -350" sprite="UI/Dot" thickness="14" gap="8"/>
  <image sprite="UI/Panel" size="642 476" y="-4">
    <image sprite="UI/TitlePlate" anchor="top" y="28" size="340 62"><label style="title" text="Start research?"/></image>
    <image sprite="UI/Close" anchor="top-right" pos="14 14" size="52"/>
    <image sprite="UI/Inset" anchor="top" y="-58" size="584 232">
      <image sprite="UI/Tile" size="140 186" x="-200" rotation="5">
        <image sprite="drawing/wolf" size="110"/>
        <label style="card" text="Ember Wolf" anchor="top-fill" height="34"/>
      </image>
      <image sprite="UI/Rays" color="trim" size="230" additive="true"/>
      <image sprite="UI/Circle" class="SpriteMask" size="120"><image sprite="drawing/dragon" size="150"/></image>
      <image sprite="UI/TileSelected" size="140 186" x="200">
        <image sprite="drawing/fire" size="110" grey="true"/>
        <label style="card" text="A name that is far too long" anchor="top-fill" margin="8 0" height="34"/>
      </image>
    </image>
    <label style="body" y="-82" size="560 30" text="Learn this &lt;b>combo&lt;/b> to play &lt;color=good>both cards&lt;/color> together in battle."/>
    <label style="note" y="-112" size="560 28" text="Ready in 30 minutes, Привет ★"/>
    <image sprite="UI/Button/Plain" anchor="bottom" pos="-130 28" size="220 64"><label style="button" text="Not now" margin="0 0 0 4"/></image>
    <image sprite="UI/Button/Go" anchor="bottom" pos="130 28" size="220 64"><label style="button" text="Research" margin="0 0 0 4"/></image>
  </image>
</node>)";
