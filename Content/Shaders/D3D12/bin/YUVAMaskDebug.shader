#vertex World
#fragment YUVAMaskDebug
