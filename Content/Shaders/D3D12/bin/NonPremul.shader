#vertex Sprite
#fragment NonPremul
