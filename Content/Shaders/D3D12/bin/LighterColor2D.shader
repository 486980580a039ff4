#vertex Sprite
#fragment LighterColor2D
