#vertex Sprite
#fragment GaussianBlurWithBloomExtract
