#vertex Sprite
#fragment ShadowMap
